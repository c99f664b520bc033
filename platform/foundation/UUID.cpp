/*
 * Formats a fresh random libuuid value as text, dropping the terminator that libuuid writes.
 */
#include "platform/foundation/UUID.h"

#include <uuid/uuid.h>

namespace nv::uuid {

std::string randomString()
{
    uuid_t value;
    uuid_generate_random(value);
    char text[37];
    uuid_unparse_upper(value, text);
    return std::string(text, 36);
}

} // namespace nv::uuid
