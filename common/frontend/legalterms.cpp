#include "common/frontend/legalterms.h"

#include <cstring>

namespace {

int32_t g_legal_terms_state = 0;
const uint8_t* g_legal_terms_resource = nullptr;

// The resource offset of a stored link's target; -1 when it is unusable.
int64_t LegalTermsTargetOf(const uint8_t* resource, uint64_t size, uint64_t link_at) {
    int64_t stored;
    std::memcpy(&stored, resource + link_at, sizeof stored);
    if (stored == 0) return 0;
    const int64_t target = static_cast<int64_t>(link_at) + stored - 1;
    if (target < static_cast<int64_t>(LEGALTERMS_HEADER_BYTES) || target >= static_cast<int64_t>(size)) return -1;
    for (uint64_t at = static_cast<uint64_t>(target); at + 1 < size; at += 2)
        if (resource[at] == 0 && resource[at + 1] == 0) return target;
    return -1;
}

const char16_t* LegalTermsText(uint64_t link_at) {
    if (g_legal_terms_state != LEGALTERMS_WANTED || !g_legal_terms_resource) return nullptr;
    const char16_t* text;
    std::memcpy(&text, g_legal_terms_resource + link_at, sizeof text);
    return text;
}

}  // namespace

bool LegalTermsResource_Init(uint8_t* resource, uint64_t size) {
    if (!resource || size < LEGALTERMS_HEADER_BYTES) return false;
    const int64_t title = LegalTermsTargetOf(resource, size, 0);
    const int64_t body = LegalTermsTargetOf(resource, size, 8);
    const bool usable = title >= 0 && body >= 0;
    const uint8_t* addresses[2] = {usable && title ? resource + title : nullptr,
                                   usable && body ? resource + body : nullptr};
    std::memcpy(resource, addresses, sizeof addresses);
    return usable;
}

void LegalTerms_SetState(int32_t state) { g_legal_terms_state = state; }
int32_t LegalTerms_GetState() { return g_legal_terms_state; }
void LegalTerms_SetResource(const uint8_t* resource) { g_legal_terms_resource = resource; }
bool LegalTerms_IsLoaded() { return g_legal_terms_resource != nullptr; }
const char16_t* LegalTerms_GetTitle() { return LegalTermsText(0); }
const char16_t* LegalTerms_GetBody() { return LegalTermsText(8); }
