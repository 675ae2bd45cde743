#include "host/windows/utils.h"

#include <gtest/gtest.h>

using zelvanor::host::WideToUtf8;

TEST(WideToUtf8, ConvertsWellFormedTextAndEmptiesWhatCannotBe)
{
    struct Case
    {
        const wchar_t *text;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"b c", "b c"},
        {L"\x0632\x0644\x0641\x0627\x0646\x0648\x0631", "زلفانور"},
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"}, // a surrogate pair: U+1F600
        {L"a\xD800"
         L"b",
         ""},                  // a lone high surrogate
        {L"\xDC00", ""},       // a lone low surrogate
        {L"\xDE00\xD83D", ""}, // a pair the wrong way round
    };
    for (const Case &c : cases)
        EXPECT_EQ(WideToUtf8(c.text), c.expected) << (c.text ? "text" : "null");
}
