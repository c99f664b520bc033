#include "tests/hosts/recording/CallRecorder.h"

#include "platform/notify/NSNotificationCenter.h"

namespace nv::test {

CallRecorder& CallRecorder::shared()
{
    static CallRecorder recorder;
    return recorder;
}

void CallRecorder::add(const std::string& key, const objc::Object* self)
{
    const std::string hookedClass = key.substr(0, key.find(' '));
    const std::string receiverClass = self && self->isa() ? self->isa()->name() : "nil";
    m_calls.push_back(receiverClass == hookedClass ? key : key + " [" + receiverClass + "]");
}

void CallRecorder::recordNotification(const std::string& name)
{
    if (m_hooked.contains(name))
        return;
    m_hooked.insert(name);
    m_observers.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
        name, nullptr, nullptr, [this](const auto& note) { m_calls.push_back(note->name()); }));
}

std::vector<std::string> CallRecorder::take()
{
    return std::exchange(m_calls, {});
}

} // namespace nv::test
