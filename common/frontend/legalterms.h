// The legal-terms text the start-up screens show: a resource holding two
// links to its UTF-16 title and body, stored self-relative (target minus the
// link's address, plus 1; 0 none) and turned into addresses when it loads.
#pragma once

#include <cstdint>

constexpr int32_t LEGALTERMS_WANTED = 1;
constexpr uint64_t LEGALTERMS_HEADER_BYTES = 16;

// Turns the two links into addresses. A link that points outside the
// resource, or at a text without its terminator inside it, is refused: the
// resource is then left unusable (both links cleared) and false answered.
bool LegalTermsResource_Init(uint8_t* resource, uint64_t size);

void LegalTerms_SetState(int32_t state);
int32_t LegalTerms_GetState();
// The loaded resource (after its initialisation); null when none.
void LegalTerms_SetResource(const uint8_t* resource);
bool LegalTerms_IsLoaded();
// The texts while the terms are wanted and loaded; else null.
const char16_t* LegalTerms_GetTitle();
const char16_t* LegalTerms_GetBody();
