#include "common/textparameters/localizeparameterhandler.h"

#include <gtest/gtest.h>

#include "kzlibrary/text/kzformat.h"

namespace {

// A handler of the word "SCORE" whose "HOME" word writes the home score.
class SCORE_HANDLER : public LOCALIZE_PARAMETER_HANDLER {
public:
    SCORE_HANDLER() : LOCALIZE_PARAMETER_HANDLER("Score") {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar** cursor) override {
        const int32_t* value = KZText_ReadTokenCrc(cursor) == KZStringCrcConst("HOME") ? &home : nullptr;
        ParameterHandler_FormatIntegerToken(buffer, value, cursor);
    }
    int32_t home = 87;
};

TEST(LocalizeParameterHandler, GameHandlersAnswerTheirWordInAnyCase) {
    SCORE_HANDLER handler;
    handler.Register();
    const KZFORMAT_ARGUMENT entry{GameText_GetParameterAnchor(), KZLocalize_DispatchParameter, 8, KZFORMAT_VALUE_OTHER};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    kzwchar out[64];
    const int32_t length = KZString_FormatWide(out, 64, u"{0:score:home} / {0:SCORE:AWAY}.", &pack);
    EXPECT_EQ(std::u16string(out, length), u"87 / .");
    handler.Unregister();
    EXPECT_FALSE(handler.IsLinked());
}

}  // namespace
