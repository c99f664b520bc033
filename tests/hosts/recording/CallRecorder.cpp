/*
 * Keeps one ordered list of calls and notifications for the process. A hook adds its line before
 * the host's code runs and may extend it afterwards through the index that add returned; take
 * hands the list over and starts an empty one. The mutex guards this list, not the set of hooked
 * names.
 */
#include "tests/hosts/recording/CallRecorder.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/notify/NSNotificationCenter.h"

namespace nv::test {

CallRecorder& CallRecorder::shared()
{
    static CallRecorder recorder;
    return recorder;
}

size_t CallRecorder::add(const std::string& key, const objc::Object* self, const std::string& arguments)
{
    // The key is "Class selector", so "SBDockView layoutSubviews" gives "SBDockView" here.
    const std::string hookedClass = key.substr(0, key.find(' '));
    const std::string receiverClass = self && self->isa() ? self->isa()->name() : "nil";
    std::string text = receiverClass == hookedClass ? key : key + " [" + receiverClass + "]";
    if (!arguments.empty())
        text += " " + arguments;
    if (!nv::isMainThread())
        text = "(background) " + text;
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(text));
    return m_calls.size() - 1;
}

void CallRecorder::appendResult(size_t index, const std::string& result)
{
    std::lock_guard lock(m_mutex);
    // If the list was taken while the host's method ran, the index can lie past the end, and the
    // result is dropped.
    if (index < m_calls.size())
        m_calls[index] += " -> " + result;
}

void CallRecorder::recordNotification(const std::string& name)
{
    // A second observer for the same name would write every posting twice.
    if (m_hooked.contains(name))
        return;
    m_hooked.insert(name);
    m_observers.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
        name, nullptr, nullptr, [this](const auto& note) {
            std::lock_guard lock(m_mutex);
            m_calls.push_back(note->name());
        }));
}

std::vector<std::string> CallRecorder::take()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_calls, {});
}

std::string classOf(const objc::Object* object)
{
    return object ? class_getName(object->isa()) : "nil";
}

} // namespace nv::test
