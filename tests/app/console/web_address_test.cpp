/*
 * Runs the address finder over short texts and very long runs, then asks for the address under a
 * given column. The table cases go through addresses_in, which turns the offsets from
 * find_web_addresses back into text, so a failure shows strings and not numbers. The later tests
 * mostly compare the offsets themselves, where end is one past the last character. web_address_at
 * can also be given a reach, which limits how far from the column it looks.
 */
#include "app/console/web_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> addresses_in(std::string_view text) {
    std::vector<std::string> found;
    for (const WebAddress& address : find_web_addresses(text)) {
        // Copies the slice into a string of its own, so the result does not depend on `text`
        // staying alive.
        found.emplace_back(text.substr(address.begin, address.end - address.begin));
    }
    return found;
}

struct Case {
    const char* name;
    std::string text;
    // In the order they stand in the text; empty when nothing may be found.
    std::vector<std::string> found;
};

class FindWebAddresses : public testing::TestWithParam<Case> {};

TEST_P(FindWebAddresses, HttpAndHttpsOnlyAndNoTrailingPunctuation) {
    EXPECT_EQ(addresses_in(GetParam().text), GetParam().found);
}

const Case cases[] = {
    {"Plain", "see http://example.org/a?b=1#c now", {"http://example.org/a?b=1#c"}},
    {"Https", "https://x.y", {"https://x.y"}},
    {"AnyCaseOfTheScheme", "HTTPS://X.Y/Z", {"HTTPS://X.Y/Z"}},
    {"OtherSchemesAreNot", "ftp://a.b file:///etc/passwd javascript:alert(1) mailto:a@b", {}},
    {"NotInsideAWord", "xhttp://a.b", {}},
    {"NoHost", "http:// http://. http://", {}},
    {"Ipv6Host", "http://[::1]:8080/", {"http://[::1]:8080/"}},
    {"SentenceEnd", "Go to http://a.b/c.", {"http://a.b/c"}},
    {"Punctuation", "(http://a.b/c), 'http://d.e'!", {"http://a.b/c", "http://d.e"}},
    {"BalancedParens", "http://w.org/A_(b)", {"http://w.org/A_(b)"}},
    {"QuotesAndAnglesEnd", "<http://a.b>\"http://c.d\"", {"http://a.b", "http://c.d"}},
    {"ControlCharactersEnd", "http://a.b\x1b[0mtext http://c.d\rx", {"http://a.b", "http://c.d"}},
    {"NonAsciiEnds", "http://a.b\xC3\xA9", {"http://a.b"}},
    {"Two", "http://a.b http://c.d", {"http://a.b", "http://c.d"}},
    {"SchemesBackToBack", "http://http://a.b", {"http://http://a.b"}},
    {"Escapes", "http://a.b/%3Cscript%3E", {"http://a.b/%3Cscript%3E"}},
};
// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, FindWebAddresses, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text built to make a scanner go back over what it has read: the finder
// reads each character a bounded number of times, and finds what is there.
TEST(FindWebAddressesInHostileText, ManyPrefixesAndLongRuns) {
    std::string prefixes;
    for (int i = 0; i < 100'000; ++i) {
        // A host cannot start with a dot, so every one of these prefixes fails.
        prefixes += "http://.";
    }
    EXPECT_TRUE(find_web_addresses(prefixes).empty());

    const std::string parens = "http://a.b/" + std::string(1'000'000, ')');
    // None of the million parentheses has an opening one, so all of them are trimmed.
    EXPECT_EQ(addresses_in(parens), std::vector<std::string>{"http://a.b/"});

    std::string many;
    for (int i = 0; i < 100'000; ++i) {
        many += "http://a(";
    }
    const std::vector<WebAddress> found = find_web_addresses(many);
    ASSERT_EQ(found.size(), 1U);
    // An opening parenthesis neither ends the address nor is trimmed from it, so the whole 900,000
    // characters are one address.
    EXPECT_EQ(found[0].end, many.size());

    const std::string long_address = "https://a.b/" + std::string(4'000'000, 'x');
    EXPECT_EQ(find_web_addresses(long_address),
              std::vector<WebAddress>({{0, long_address.size()}}));
}

TEST(WebAddressAt, TheAddressUnderAColumn) {
    const std::string line = "go http://a.b/c now";
    EXPECT_EQ(web_address_at(line, 3), (WebAddress{3, 15}));
    // The address has 12 characters from column 3, so 14 is its last column and 15 is already
    // outside.
    EXPECT_EQ(web_address_at(line, 14), (WebAddress{3, 15}));
    EXPECT_FALSE(web_address_at(line, 2));
    EXPECT_FALSE(web_address_at(line, 15));
    EXPECT_FALSE(web_address_at(line, 1000));
}

TEST(WebAddressAt, LooksOnlyAsFarAsItsReach) {
    const std::string far = std::string(100, 'x') + " http://a.b/" + std::string(100, 'y');
    // The address runs from 101 to 212, so 20 characters either way from column 150 meet neither
    // end.
    EXPECT_FALSE(web_address_at(far, 150, 20)) << "longer than the reach";
    EXPECT_EQ(web_address_at(far, 150, 200), (WebAddress{101, far.size()}));
    const std::string padded = std::string(1000, ' ') + "http://a.b " + std::string(1000, ' ');
    EXPECT_EQ(web_address_at(padded, 1003, 20), (WebAddress{1000, 1010}));
    // A window that starts inside a word must not take its tail for a scheme.
    const std::string word = "xhttp://a.b";
    // Column 5 less a reach of 4 is index 1, the "h" right after the "x".
    EXPECT_FALSE(web_address_at(word, 5, 4));
}

}  // namespace
