// Stand-in until the on-screen keyboard exists: a settable answer.
#include "common/media/virtualkeyboard.h"

namespace {
bool g_active = false;
}  // namespace

bool VirtualKeyboard_IsActive() { return g_active; }
void VirtualKeyboard_SetActive(bool active) { g_active = active; }

#include <deque>
#include <optional>
#include <string>

// No on-screen keyboard yet: a modal run takes the next queued answer;
// with none queued it is cancelled.
namespace {
std::deque<std::optional<std::u16string>> g_answers;
}  // namespace

int32_t VirtualKeyboard_RunModal(kzwchar* buffer, int32_t capacity, int32_t) {
    if (g_answers.empty() || !g_answers.front() || capacity <= 0) {
        if (!g_answers.empty()) g_answers.pop_front();
        return 0;
    }
    std::u16string text = *g_answers.front();
    g_answers.pop_front();
    if (text.size() >= static_cast<size_t>(capacity)) text.resize(static_cast<size_t>(capacity) - 1);
    for (size_t i = 0; i < text.size(); ++i) buffer[i] = text[i];
    buffer[text.size()] = 0;
    return 1;
}

void VirtualKeyboard_QueueAnswer(const kzwchar* text) {
    if (text)
        g_answers.emplace_back(std::u16string(text));
    else
        g_answers.emplace_back(std::nullopt);
}
void VirtualKeyboard_ClearAnswers() { g_answers.clear(); }
