#include "tables/page/favourite_table_content.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/page_dialog_fixture.h"

namespace {

using tabrix::host::test::WriteFile;

struct FormatOnlyCase {
    const char* name;
    const char* table;   // the page's body: one table "#t"
    const char* stored;  // what Format Only stores of it
};

const FormatOnlyCase kFormatOnly[] = {
    // A cell "1" beside a border of 1, a cell "td" and a cell "0" beside colours: only the cells
    // change.
    {"CellTextEqualToAttributes",
     "<table id=\"t\" border=\"1\" bgcolor=\"#000000\"><tbody><tr><td>1</td><td>td</td>"
     "<td>0</td></tr></tbody></table>",
     "<table id=\"t\" border=\"1\" bgcolor=\"#000000\"><tbody><tr><td>&nbsp;</td><td>&nbsp;</td>"
     "<td>&nbsp;</td></tr></tbody></table>"},
    // An empty cell stays empty; one holding a blank or markup is emptied to "&nbsp;".
    {"EmptyCellsStay",
     "<table id=\"t\"><tbody><tr><td></td><td> </td><td><b>B</b><img src=\"a.gif\"></td>"
     "</tr></tbody></table>",
     "<table id=\"t\"><tbody><tr><td></td><td>&nbsp;</td><td>&nbsp;</td></tr></tbody></table>"},
    // Header cells and the rows of every section count; the caption is no cell.
    {"EverySection",
     "<table id=\"t\"><caption>Cap</caption><thead><tr><th>H</th></tr></thead><tbody><tr>"
     "<td>B</td></tr></tbody><tfoot><tr><td>F</td></tr></tfoot></table>",
     "<table id=\"t\"><caption>Cap</caption><thead><tr><th>&nbsp;</th></tr></thead><tbody><tr>"
     "<td>&nbsp;</td></tr></tbody><tfoot><tr><td>&nbsp;</td></tr></tfoot></table>"},
    // A table nested in a cell goes with the cell's content.
    {"NestedTableGoesWithItsCell",
     "<table id=\"t\"><tbody><tr><td><table border=\"1\"><tbody><tr><td>1</td></tr></tbody>"
     "</table></td><td>x</td></tr></tbody></table>",
     "<table id=\"t\"><tbody><tr><td>&nbsp;</td><td>&nbsp;</td></tr></tbody></table>"},
    // Letters in any case: a cell "A" leaves align="a" alone.
    {"CaseDoesNotMatter",
     "<table id=\"t\" align=\"a\"><tbody><tr><td>A</td><td class=\"A\">a</td></tr></tbody>"
     "</table>",
     "<table id=\"t\" align=\"a\"><tbody><tr><td>&nbsp;</td><td class=\"A\">&nbsp;</td></tr>"
     "</tbody></table>"},
};

class FormatOnly : public tabrix::tables::test::PageDialogTest,
                   public testing::WithParamInterface<FormatOnlyCase> {};

TEST_P(FormatOnly, EmptiesTheCellsOfACopy) {
    OpenPage(GetParam().table);
    const std::string before = Body();
    EXPECT_EQ(tabrix::tables::FormatOnlyHtml(*Find("#t")), GetParam().stored);
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(trace_.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatOnly, testing::ValuesIn(kFormatOnly),
                         [](const auto& info) { return std::string(info.param.name); });

struct LocaliseCase {
    const char* name;
    const char* table;                  // the page's body; "@" stands for the web's path
    const char* stored;                 // the table as stored
    std::vector<std::string> pictures;  // "folder/file -> name" in the order first met
    const char* page = "p.htm";         // where the page lies in the web
};

void PrintTo(const LocaliseCase& c, std::ostream* os) {
    *os << c.name;
}

const LocaliseCase kLocalise[] = {
    // Same file name in two folders: the second gets a free name; a picture met again is copied
    // once; the cell text, the alt text and a longer path that contain a source stay.
    {"SameNameTwoFolders",
     "<table id=\"t\"><tbody><tr><td><img src=\"images/a.gif\" alt=\"images/a.gif\">"
     "images/a.gif</td><td><img src=\"icons/a.gif\"><a href=\"x/images/a.gif\">x</a></td>"
     "<td><img src=\"images/a.gif\"></td></tr></tbody></table>",
     "<table id=\"t\"><tbody><tr><td><img src=\"a.gif\" alt=\"images/a.gif\">images/a.gif</td>"
     "<td><img src=\"a_2.gif\"><a href=\"x/images/a.gif\">x</a></td><td><img src=\"a.gif\"></td>"
     "</tr></tbody></table>",
     {"images/a.gif -> a.gif", "icons/a.gif -> a_2.gif"}},
    // Addresses on the internet in any case, and files the web does not have, stay as they are.
    {"WebAddressesAndUnknownFiles",
     "<table id=\"t\"><tbody><tr><td><img src=\"HtTp://example.com/a.gif\">"
     "<img src=\"https://example.com/b.gif\"><img src=\"images/missing.gif\"><img></td>"
     "</tr></tbody></table>",
     "<table id=\"t\"><tbody><tr><td><img src=\"HtTp://example.com/a.gif\">"
     "<img src=\"https://example.com/b.gif\"><img src=\"images/missing.gif\"><img></td>"
     "</tr></tbody></table>",
     {}},
    // The table's own background is copied; backgrounds of rows and cells are not. The same
    // file as background and picture is copied once.
    {"TableBackgroundOnly",
     "<table id=\"t\" background=\"images/back.gif\"><tbody><tr background=\"images/back.gif\">"
     "<td background=\"icons/a.gif\"><img src=\"images/back.gif\"></td></tr></tbody></table>",
     "<table id=\"t\" background=\"back.gif\"><tbody><tr background=\"images/back.gif\">"
     "<td background=\"icons/a.gif\"><img src=\"back.gif\"></td></tr></tbody></table>",
     {"images/back.gif -> back.gif"}},
    // Pictures of a table nested in a cell belong to the table too.
    {"NestedTablePictures",
     "<table id=\"t\"><tbody><tr><td><table><tbody><tr><td><img src=\"icons/a.gif\"></td></tr>"
     "</tbody></table></td></tr></tbody></table>",
     "<table id=\"t\"><tbody><tr><td><table><tbody><tr><td><img src=\"a.gif\"></td></tr>"
     "</tbody></table></td></tr></tbody></table>",
     {"icons/a.gif -> a.gif"}},
    // A page in a sub-folder: sources resolve against the page's own folder, as its DOM reads
    // them, not against the web's top folder (which has a "local.gif" of its own).
    {"SubFolderPageOwnPicture",
     "<table id=\"t\" background=\"back.gif\"><tbody><tr><td><img src=\"local.gif\">"
     "<img src=\"./local.gif\"></td></tr></tbody></table>",
     "<table id=\"t\" background=\"back.gif\"><tbody><tr><td><img src=\"local.gif\">"
     "<img src=\"local.gif\"></td></tr></tbody></table>",
     {"sub/local.gif -> local.gif", "sub/back.gif -> back.gif"},
     "sub/p.htm"},
    {"SubFolderPageClimbsOut",
     "<table id=\"t\" background=\"../images/back.gif\"><tbody><tr><td>"
     "<img src=\"../images/a.gif\"><img src=\"../local.gif\"></td></tr></tbody></table>",
     "<table id=\"t\" background=\"back.gif\"><tbody><tr><td><img src=\"a.gif\">"
     "<img src=\"local.gif\"></td></tr></tbody></table>",
     {"images/a.gif -> a.gif", "local.gif -> local.gif", "images/back.gif -> back.gif"},
     "sub/p.htm"},
    // Escapes name the file a browser would load; a query or fragment is no part of the file.
    {"SubFolderPageEscapesAndQueries",
     "<table id=\"t\"><tbody><tr><td><img src=\"images/my%20pic.gif\">"
     "<img src=\"images\\my pic.gif\"><img src=\"local.gif?v=2#x\"></td></tr></tbody></table>",
     "<table id=\"t\"><tbody><tr><td><img src=\"my pic.gif\"><img src=\"my pic.gif\">"
     "<img src=\"local.gif\"></td></tr></tbody></table>",
     {"sub/images/my pic.gif -> my pic.gif", "sub/local.gif -> local.gif"},
     "sub/p.htm"},
    // Paths from the root and file URLs name the same files from any page.
    {"AbsolutePathsAndFileUrls",
     "<table id=\"t\" background=\"file:@/images/back.gif\"><tbody><tr><td>"
     "<img src=\"@/icons/a.gif\"><img src=\"FILE://@/sub/local.gif\"></td></tr></tbody>"
     "</table>",
     "<table id=\"t\" background=\"back.gif\"><tbody><tr><td><img src=\"a.gif\">"
     "<img src=\"local.gif\"></td></tr></tbody></table>",
     {"icons/a.gif -> a.gif", "sub/local.gif -> local.gif", "images/back.gif -> back.gif"},
     "sub/p.htm"},
    // A copy's name holding "%", "#" or "?" is written escaped, so that it names the copy and
    // not another file, a query or a fragment; the copy keeps the bare name.
    {"NamesAUrlWouldMisreadAreEscaped",
     "<table id=\"t\" background=\"images/a%231.gif\"><tbody><tr><td>"
     "<img src=\"images/50%25.gif\"><img src=\"images/why%3F.gif\"><img src=\"images/a%231.gif\">"
     "</td></tr></tbody></table>",
     "<table id=\"t\" background=\"a%231.gif\"><tbody><tr><td><img src=\"50%25.gif\">"
     "<img src=\"why%3F.gif\"><img src=\"a%231.gif\"></td></tr></tbody></table>",
     {"images/50%.gif -> 50%.gif", "images/why?.gif -> why?.gif", "images/a#1.gif -> a#1.gif"}},
    // The same table inserted again next to its copies is stored again with its pictures.
    {"EscapedNamesAreFoundAgain",
     "<table id=\"t\" background=\"a%231.gif\"><tbody><tr><td><img src=\"50%25.gif\">"
     "<img src=\"why%3F.gif\"></td></tr></tbody></table>",
     "<table id=\"t\" background=\"a%231.gif\"><tbody><tr><td><img src=\"50%25.gif\">"
     "<img src=\"why%3F.gif\"></td></tr></tbody></table>",
     {"50%.gif -> 50%.gif", "why?.gif -> why?.gif", "a#1.gif -> a#1.gif"}},
    // A file outside the open web is treated like a file the web does not have.
    {"OutsideTheWebStays",
     "<table id=\"t\" background=\"../../outside.gif\"><tbody><tr><td>"
     "<img src=\"../../outside.gif\"><img src=\"file://@/../outside.gif\">"
     "<img src=\"%2e%2e/%2e%2e/outside.gif\"><img src=\"//server/web/local.gif\"></td></tr>"
     "</tbody></table>",
     "<table id=\"t\" background=\"../../outside.gif\"><tbody><tr><td>"
     "<img src=\"../../outside.gif\"><img src=\"file://@/../outside.gif\">"
     "<img src=\"%2e%2e/%2e%2e/outside.gif\"><img src=\"//server/web/local.gif\"></td></tr>"
     "</tbody></table>",
     {},
     "sub/p.htm"},
};

class Localise : public tabrix::tables::test::PageDialogTest,
                 public testing::WithParamInterface<LocaliseCase> {
  protected:
    void SetUp() override {
        PageDialogTest::SetUp();
        for (const char* file :
             {"images/a.gif", "icons/a.gif", "images/back.gif", "local.gif", "sub/local.gif",
              "sub/back.gif", "sub/images/my pic.gif", "images/a#1.gif", "images/50%.gif",
              "images/why?.gif", "a#1.gif", "50%.gif", "why?.gif"}) {
            WriteFile(web() / file, file);
        }
        WriteFile(dir_.path() / "outside.gif", "outside");
    }
    // The text with "@" standing for the web's path.
    std::string WithWebPath(std::string text) const {
        for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
            text.replace(at, 1, web().string());
        }
        return text;
    }
};

TEST_P(Localise, PointsTheCopysPicturesAtTheirCopies) {
    OpenPage(WithWebPath(GetParam().table) + "<img src=\"images/a.gif\">", GetParam().page);
    const std::string before = Body();
    const auto top = app_->OpenWeb()->TopFolder();
    const auto content = tabrix::tables::LocalisedTableContent(
                             *Find("#t"), tabrix::tables::PictureBase(Page(), *top), *top)
                             .value();
    EXPECT_EQ(content.Html, WithWebPath(GetParam().stored));
    std::vector<std::string> pictures;
    for (const auto& p : content.Pictures) {
        pictures.push_back(p.Source.lexically_relative(web()).string() + " -> " + p.Name);
    }
    EXPECT_EQ(pictures, GetParam().pictures);
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(trace_.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Localise, testing::ValuesIn(kLocalise),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a page's sources resolve: its own folder, its BASE element, or (never saved) the web's
// top folder; "%", "#" and "?" in folder names are part of the path.
TEST_F(Localise, PictureBaseIsWhereThePageLies) {
    OpenPage("<p>x</p>", "sub/p.htm");
    const auto top = app_->OpenWeb()->TopFolder();
    EXPECT_EQ(tabrix::tables::PictureBase(Page(), *top), "file://" + web().string() + "/sub/p.htm");
    Page().head()->setInnerHTML("<base href=\"../images/\">");
    EXPECT_EQ(tabrix::tables::PictureBase(Page(), *top), "file://" + web().string() + "/images/");
    app_->NewPage();
    EXPECT_EQ(tabrix::tables::PictureBase(Page(), *top), "file://" + web().string() + "/");

    const auto odd = dir_.path() / "we%41b #1?";
    WriteFile(odd / "sub" / "p.htm",
              "<html><body><table id=\"t\"><tr><td>"
              "<img src=\"my%20pic.gif\"></td></tr></table></body></html>");
    WriteFile(odd / "sub" / "my pic.gif", "odd");
    app_->OpenWebFolder(odd);
    app_->OpenPage(odd / "sub" / "p.htm");
    const auto oddTop = app_->OpenWeb()->TopFolder();
    const auto content = tabrix::tables::LocalisedTableContent(
                             *Find("#t"), tabrix::tables::PictureBase(Page(), *oddTop), *oddTop)
                             .value();
    ASSERT_EQ(content.Pictures.size(), 1u);
    EXPECT_EQ(content.Pictures[0].Source, odd / "sub" / "my pic.gif");
    EXPECT_EQ(content.Pictures[0].Name, "my pic.gif");
}

}  // namespace
