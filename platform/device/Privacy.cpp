/*
 * Stores the answers as one line of two fields per service, reading the file afresh for each
 * question and rewriting it whole for each change. Nothing is cached, so an answer changed by
 * another process counts at the next question.
 */
#include "platform/device/Privacy.h"

#include "platform/device/DeviceTextFile.h"

#include <map>

namespace nv::device {
namespace {

const char* nameOf(PrivacyService service)
{
    return service == PrivacyService::Photos ? "photos" : "contacts";
}

std::map<std::string, std::string> readAnswers()
{
    std::map<std::string, std::string> answers;
    // A file that cannot be read counts as no answers. Lines without exactly two fields are
    // skipped, and the last line for a name wins.
    for (const auto& line : readLines(kPrivacyPath).value_or(std::vector<std::string>{})) {
        auto fields = splitFields(line);
        if (fields.size() == 2)
            answers[fields[0]] = fields[1];
    }
    return answers;
}

} // namespace

PrivacyAnswer privacyAnswer(PrivacyService service)
{
    const auto answers = readAnswers();
    const auto found = answers.find(nameOf(service));
    return found != answers.end() && found->second == "refused" ? PrivacyAnswer::Refused : PrivacyAnswer::Allowed;
}

Result<void> setPrivacyAnswer(PrivacyService service, PrivacyAnswer answer)
{
    // Starts from the stored answers so that setting one service keeps the other's.
    auto answers = readAnswers();
    answers[nameOf(service)] = answer == PrivacyAnswer::Refused ? "refused" : "allowed";
    std::vector<std::string> lines;
    for (const auto& [name, value] : answers)
        lines.push_back(joinFields({name, value}));
    return writeLines(kPrivacyPath, lines);
}

} // namespace nv::device
