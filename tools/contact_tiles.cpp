// Build: with the project (target contact_tiles, linked to ringleap_engine for its pictures and
// fonts). scripts/contact-sheet --tiles runs it over the moments it photographs.
//
//   contact_tiles [--tile-width N] OUT.png DIR ROWS COLUMNS
//
// Tiles DIR/ROW/COLUMN.png for every ROW of the comma-separated ROWS and COLUMN of COLUMNS into
// one labelled PNG (tools/ContactSheet.h): a row per ROW, a column per COLUMN, each named by its
// folder or file name with its dashes read as spaces ("level-4", "ring-pass" read "level 4",
// "ring pass"). A picture missing or broken leaves its tile empty with one warning; the sheet is
// still written. Exit 0 once written, 1 when it cannot be, 2 on bad arguments.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Picture.h"
#include "tools/ContactSheet.h"

namespace {

std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        if (end > start) names.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string Label(std::string name) {
    std::replace(name.begin(), name.end(), '-', ' ');
    return name;
}

int Usage() {
    std::fputs(
        "usage: contact_tiles [--tile-width N] OUT.png DIR ROWS COLUMNS\n"
        "  tiles DIR/ROW/COLUMN.png for the comma-separated ROWS and COLUMNS\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ringleap_tools::SheetLayout layout;
    if (args.size() >= 2 && args[0] == "--tile-width") {
        try {
            std::size_t used = 0;
            layout.tileWidth = std::stoi(args[1], &used);
            if (used != args[1].size() || layout.tileWidth < 4 || layout.tileWidth > 2048)
                return Usage();
        } catch (const std::exception&) {
            return Usage();
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 4) return Usage();
    const std::string& out = args[0];
    const std::string& dir = args[1];
    const std::vector<std::string> rows = SplitList(args[2]);
    const std::vector<std::string> columns = SplitList(args[3]);
    if (rows.empty() || columns.empty()) return Usage();

    std::vector<std::string> tiles;
    for (const std::string& row : rows) {
        layout.rowLabels.push_back(Label(row));
        for (const std::string& column : columns)
            tiles.push_back(dir + "/" + row + "/" + column + ".png");
    }
    for (const std::string& column : columns)
        layout.columnLabels.push_back(Label(column));

    const ringleap_tools::Sheet sheet = ringleap_tools::TileSheet(layout, tiles);
    for (const std::string& warning : sheet.warnings)
        std::fprintf(stderr, "contact_tiles: %s\n", warning.c_str());
    if (!engine::WritePng(out, sheet.picture)) return 1;
    std::printf("contact sheet in %s (%d x %d)\n", out.c_str(), sheet.picture.width,
                sheet.picture.height);
    return 0;
}
