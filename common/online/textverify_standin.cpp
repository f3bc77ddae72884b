#include "common/online/textverify.h"

#include <string>

// No online service on this platform: the feature is off unless a test
// turns it on, and then only the one text a test names is rejected.
namespace {
bool g_available = false;
std::u16string g_rejected;
}  // namespace

bool OnlineText_IsAvailable() { return g_available; }
bool OnlineText_Verify(const kzwchar* text) { return !text || g_rejected.empty() || g_rejected != text; }
void OnlineText_SetAvailable(bool available) { g_available = available; }
void OnlineText_SetRejected(const kzwchar* text) { g_rejected = text ? text : u""; }
