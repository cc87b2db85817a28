// A favourite table's round trip, against copying the same files: "Add Table To Favourites" on a
// table of 200 rows holding 50 pictures (the table's markup localised, the index line, the
// picture copies, the table file), then "Insert Favourite Table" of it into another folder of
// the web (the table file read, the pictures imported, the markup pasted). The lower bound does
// the file work alone, each file as durable as the round trip leaves it: the 50 pictures copied
// into a folder and the table's bytes written, each synced to disk as the store does; the 50
// pictures copied again without a sync, as the web imports them; the bytes read back. The ratio
// of the two times is reported as the counter "ratio".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/host/site_web.h"
#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "tables/page/favourite_table_content.h"
#include "tables/stores/fav_tables_store.h"
#include "tables/stores/store_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 200;
constexpr int kColumns = 5;
constexpr int kPictures = 50;
constexpr std::size_t kPictureBytes = 8 * 1024;

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string TablePage() {
    std::string page = "<html><body><TABLE border=1 cellPadding=2>";
    for (int r = 0; r < kRows; ++r) {
        page += "<TR>";
        for (int c = 0; c < kColumns; ++c) {
            const int cell = r * kColumns + c;
            if (c == 0 && r % (kRows / kPictures) == 0) {
                page += "<TD><IMG src=\"images/p" + std::to_string(r / (kRows / kPictures)) +
                        ".gif\" width=16 height=16></TD>";
            } else {
                page += "<TD bgColor=#FFFFC0>Cell " + std::to_string(cell) + " &amp; more</TD>";
            }
        }
        page += "</TR>";
    }
    return page + "</TABLE><P>end</P></body></html>";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class RoundTrip {
  public:
    RoundTrip() {
        root_ = fs::temp_directory_path() / ("tabrix-bench-fav-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (int i = 0; i < kPictures; ++i) {
            Write(web() / "images" / ("p" + std::to_string(i) + ".gif"),
                  std::string(kPictureBytes, static_cast<char>('A' + i % 26)));
        }
        fs::create_directories(web() / "other");
        fs::create_directories(addin() / tabrix::tables::kTableFavsFolder);
        fs::create_directories(addin() / tabrix::tables::kTabImagesFolder);
        site_ = std::make_shared<tabrix::host::SiteWeb>(web());
        page_ = tabrix::page::Document::Parse(TablePage());
        table_ = page_->all().tags("TABLE").item(0);
    }
    ~RoundTrip() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Add, then insert into web/other; returns the seconds it took.
    double AddAndInsert() {
        const auto start = std::chrono::steady_clock::now();
        tabrix::tables::FavTablesStore store(addin());
        store.EnsureIndex(tabrix::tables::IndexCreation::WithHeader);
        const auto top = site_->TopFolder();
        const auto content = tabrix::tables::LocalisedTableContent(
                                 *table_, tabrix::tables::PictureBase(*page_, *top), *top)
                                 .value();
        store.Save("Bench", "a table with pictures", content.Html, content.Pictures);

        const auto html = store.ReadTable("Bench");
        const auto other = site_->TopFolder()->SubFolders()->FolderNamed("other")->FolderFiles();
        for (const fs::path& picture : store.ImageFiles("Bench")) {
            other->ImportFile(picture.string());
        }
        auto target = tabrix::page::Document::Parse("<html><body><P>x</P></body></html>");
        target->selection().setCaretIn(target->body(), true);
        target->selection().createRange().pasteHTML(*html);
        const double seconds = Seconds(start);
        tableBytes_ = html->size();
        pictures_ = content.Pictures.size();
        return seconds;
    }

    // The same file work alone: copy the pictures, write the table, copy them again, read.
    double CopySameFiles() {
        tabrix::rt::FileSystem& files = tabrix::rt::RealFiles();
        const std::string bytes(tableBytes_, 'x');
        fs::create_directories(root_ / "copy1");
        fs::create_directories(root_ / "copy2");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPictures; ++i) {
            const std::string name = "p" + std::to_string(i) + ".gif";
            tabrix::rt::CopyFile(files, web() / "images" / name, root_ / "copy1" / name);
        }
        tabrix::rt::ReplaceFile(files, root_ / "copy1" / "table.gmv", bytes);
        for (int i = 0; i < kPictures; ++i) {
            const std::string name = "p" + std::to_string(i) + ".gif";
            fs::copy_file(root_ / "copy1" / name, root_ / "copy2" / name);
        }
        benchmark::DoNotOptimize(tabrix::rt::ReadFile(files, root_ / "copy1" / "table.gmv"));
        return Seconds(start);
    }

    // Everything the two jobs made goes, so that the next round starts alike.
    void Clear() {
        fs::remove_all(addin());
        fs::create_directories(addin() / tabrix::tables::kTableFavsFolder);
        fs::create_directories(addin() / tabrix::tables::kTabImagesFolder);
        fs::remove_all(web() / "other");
        fs::create_directories(web() / "other");
        fs::remove_all(root_ / "copy1");
        fs::remove_all(root_ / "copy2");
    }

    std::size_t Pictures() const { return pictures_; }

  private:
    fs::path web() const { return root_ / "web"; }
    fs::path addin() const { return root_ / "addin"; }

    fs::path root_;
    std::shared_ptr<tabrix::host::SiteWeb> site_;
    std::unique_ptr<tabrix::page::Document> page_;
    tabrix::page::Element* table_ = nullptr;
    std::size_t tableBytes_ = 0;
    std::size_t pictures_ = 0;
};

void BM_FavouriteRoundTripAgainstCopies(benchmark::State& state) {
    RoundTrip trip;
    double operation = 0;
    double copies = 0;
    for (auto _ : state) {
        operation += trip.AddAndInsert();
        copies += trip.CopySameFiles();
        trip.Clear();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["round_trip_ms"] = operation / n * 1000;
    state.counters["copies_ms"] = copies / n * 1000;
    state.counters["ratio"] = copies > 0 ? operation / copies : 0;
    state.counters["pictures"] = static_cast<double>(trip.Pictures());
}
BENCHMARK(BM_FavouriteRoundTripAgainstCopies)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
