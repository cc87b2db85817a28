/*
 * Checks how table markup becomes the bytes of a favourite-table file and back. Encoding ends
 * every result with CR LF and writes characters the single-byte encoding holds as one byte. Other
 * characters become decimal character references in text and attribute values, but "?" inside
 * comments, scripts and styles. Decoding turns those bytes back into UTF-8.
 */
#include "tables/stores/favourite_table_file.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
    const char* html;
    const char* bytes;  // without the closing CR LF
};
class FavouriteTableFile : public testing::TestWithParam<EncodeCase> {};

TEST_P(FavouriteTableFile, KeepsWhatThePageWouldShow) {
    EXPECT_EQ(tabrix::tables::EncodeFavouriteTableFile(GetParam().html),
              std::string(GetParam().bytes) + "\r\n");
}

// A character outside the basic plane gets one reference for its whole code point, not one per
// UTF-16 half; references already typed, such as "&amp;", stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, FavouriteTableFile,
    testing::Values(EncodeCase{"<table border=\"1\"><tr><td>x</td></tr></table>",
                               "<table border=\"1\"><tr><td>x</td></tr></table>"},
                    EncodeCase{"<td>\u20ac \u00e9 \u4e2d</td>", "<td>\x80 \xE9 &#20013;</td>"},
                    EncodeCase{"<img alt=\"\u4e2d\" title='\u4e2d'>",
                               "<img alt=\"&#20013;\" title='&#20013;'>"},
                    EncodeCase{"<td>\U0001F600</td>", "<td>&#128512;</td>"},
                    EncodeCase{"<!-- \u4e2d --><b>\u4e2d</b>", "<!-- ? --><b>&#20013;</b>"},
                    EncodeCase{"<script>s=\"\u4e2d\";</script>\u4e2d",
                               "<script>s=\"?\";</script>&#20013;"},
                    EncodeCase{"<STYLE>p{content:\"\u4e2d\"}</STYLE><p>\u4e2d</p>",
                               "<STYLE>p{content:\"?\"}</STYLE><p>&#20013;</p>"},
                    EncodeCase{"a < \u4e2d", "a < &#20013;"}, EncodeCase{"", ""},
                    EncodeCase{"<td>&amp;\u00a0</td>", "<td>&amp;\xA0</td>"}));

// Decoding keeps the closing CR LF and maps single bytes back to the characters they were encoded
// from.
TEST(FavouriteTableFile, ReadsBackAsUtf8) {
    EXPECT_EQ(tabrix::tables::DecodeFavouriteTableFile("<td>\x80\xE9</td>\r\n"),
              "<td>\u20ac\u00e9</td>\r\n");
}

}  // namespace
