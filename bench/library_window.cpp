// SPDX-License-Identifier: MIT
// The Library window over a large library: how long it takes to show its
// first rows, how much memory it holds then, and how long a keystroke takes
// to show the rows it finds.
//   bench_library_window --make LIBRARY PROGRAMS
//   bench_library_window --measure LIBRARY
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ui/app.h"
#include "library/library.h"
#include "library/sqlite.h"
#include "ui/library_window.h"
#include "ui/main_window.h"

namespace {

using namespace orbelune;

// Made-up names from a few words, as a collection has them: many share a
// word, few share a whole name.
void make(const std::filesystem::path& file, long programs) {
    std::filesystem::remove(file);
    { library::Library made(file); }
    library::Connection db(file);
    db.execute("BEGIN");
    const long files = (programs + 127) / 128;
    {
        library::Statement insert =
            db.prepare("INSERT INTO files(id, path, size, mtime, kind) VALUES(?1, ?2, 37248, 1, 'bank')");
        for (long f = 0; f < files; ++f) {
            std::string path = "/music/deepmind/collection-";
            path.append(std::to_string(f / 100)).append("/bank-").append(std::to_string(f)).append(".syx");
            insert.bind(1, f + 1).bind(2, path);
            insert.step();
            insert.reset();
        }
    }
    const char* words[] = {"Brass", "Pad", "Strings", "Lead", "Bass", "Bell", "Sweep", "Choir", "Poly", "Juno",
                           "Warm", "Glass", "Dark", "Soft", "Big", "Saw", "Sync", "Arp", "Keys", "Noise"};
    library::Statement insert = db.prepare(
        "INSERT INTO programs(file_id, position, bank, number, name, sound, full, category, data) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // Every program's data bytes as an add keeps them, so that a search
    // reads rows of their real size.
    std::vector<std::uint8_t> data(245);
    for (long p = 0; p < programs; ++p) {
        std::string name = std::string(words[p % 20]) + " " + words[(p / 20) % 20] + " " + std::to_string(p % 97);
        name.resize(16, ' ');
        insert.bind(1, p / 128 + 1).bind(2, p % 128).bind(3, (p / 128) % 8).bind(4, p % 128 + 1).bind(5, name);
        // One sound in fifty has a twin somewhere.
        insert.bind(6, p % 50 == 0 ? p / 2 : p * 7919).bind(7, p);
        for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<std::uint8_t>((p * 31 + k * 7) % 128);
        data[240] = static_cast<std::uint8_t>(p % 16);
        insert.bind(8, std::int64_t{data[240]}).bindBlob(9, data);
        insert.step();
        insert.reset();
    }
    db.execute("INSERT INTO program_names(rowid, name) SELECT file_id << 32 | position, name FROM programs;");
    db.execute("COMMIT");
}

long kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return 0;
}

// A new library shows no rows: its first page, or its failure to open.
void waitForRowsOrNothing(ui::LibraryModel* model) {
    QSignalSpy rows(model, &ui::LibraryModel::rowsShown);
    QSignalSpy failed(model, &ui::LibraryModel::failed);
    for (int waited = 0; rows.isEmpty() && failed.isEmpty() && waited < 2000; ++waited) QTest::qWait(1);
}

double waitForRows(ui::LibraryModel* model, QElapsedTimer& clock) {
    QSignalSpy rows(model, &ui::LibraryModel::rowsShown);
    while (rows.isEmpty()) QTest::qWait(1);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

int measure(const std::filesystem::path& file, int argc, char** argv) {
    QApplication application(argc, argv);
    App app;
    app.libraryFile = file;
    // The window as at first, whatever an earlier run left.
    app.windowSettingsFile.clear();
    ui::MainWindow main(app);
    const long rssBefore = kib("VmRSS:");

    QElapsedTimer clock;
    clock.start();
    auto* window = new ui::LibraryWindow(main.services(), file, &main);
    window->show();
    const double opened = waitForRows(window->model(), clock);
    const long rssOpen = kib("VmRSS:");
    while (!window->model()->total()) QTest::qWait(1);  // the count, beside the window
    QTest::qWait(500);
    const long peak = kib("VmHWM:");

    // Ctrl+End, then the middle by the scroll bar: the time until their rows
    // are read.
    auto* table = window->findChild<QTableView*>(QStringLiteral("programTable"));
    table->setFocus();
    const int lastRow = window->model()->rowCount() - 1;
    clock.restart();
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    while (!window->model()->isRead(lastRow)) QTest::qWait(1);
    const double toTheEnd = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
    const int middleRow = table->indexAt(QPoint(1, 1)).row();
    while (!window->model()->isRead(middleRow)) QTest::qWait(1);
    const double toTheMiddle = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    table->scrollToTop();
    QTest::qWait(300);

    std::vector<double> keystrokes;
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("searchField"));
    for (const char key : std::string("glass pa")) {
        clock.restart();
        QTest::keyClick(search, key);
        keystrokes.push_back(waitForRows(window->model(), clock));
        QTest::qWait(300);
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    // A name nobody has.
    clock.restart();
    QTest::keyClick(search, 'x');
    const double nothing = waitForRows(window->model(), clock);

    // Every program again, sorted by name by a click on its column, then
    // the other way.
    search->clear();
    waitForRows(window->model(), clock);
    QTest::qWait(300);
    std::vector<double> sorts;
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        clock.restart();
        table->sortByColumn(ui::LibraryWindow::NameColumn, order);
        sorts.push_back(waitForRows(window->model(), clock));
        QTest::qWait(300);
    }
    std::printf("opened_ms %.1f\nrss_open_mib %.1f\nrss_window_mib %.1f\npeak_mib %.1f\nkeystroke_median_ms %.1f\n"
                "keystroke_max_ms %.1f\nnothing_found_ms %.1f\npause_ms %d\nend_ms %.1f\nmiddle_ms %.1f\n"
                "sort_ms %.1f\nsort_descending_ms %.1f\n",
                opened, rssOpen / 1024.0, (rssOpen - rssBefore) / 1024.0, peak / 1024.0,
                keystrokes[keystrokes.size() / 2], keystrokes.back(), nothing, ui::LibraryWindow::kSearchPauseMs,
                toTheEnd, toTheMiddle, sorts[0], sorts[1]);
    return 0;
}

// Add folder in the window, as a user does: the wall time until the scan
// ends, the peak memory, and what the process holds once the table shows the
// library again.
int addInTheWindow(const std::filesystem::path& file, const std::filesystem::path& folder, int argc, char** argv) {
    QApplication application(argc, argv);
    App app;
    app.libraryFile = file;
    app.windowSettingsFile.clear();
    ui::MainWindow main(app);
    auto* window = new ui::LibraryWindow(main.services(), file, &main);
    window->show();
    waitForRowsOrNothing(window->model());
    QSignalSpy finished(window, &ui::LibraryWindow::scanFinished);
    QElapsedTimer clock;
    clock.start();
    window->addFolder(folder);
    while (finished.isEmpty()) QTest::qWait(5);
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    while (window->model()->reading()) QTest::qWait(5);
    QTest::qWait(500);
    std::printf("add_ms %.1f\npeak_mib %.1f\nafter_mib %.1f\n", wall, kib("VmHWM:") / 1024.0, kib("VmRSS:") / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "--make" && argc == 4) {
        make(argv[2], std::stol(argv[3]));
        return 0;
    }
    if (mode == "--measure" && argc == 3) return measure(argv[2], argc, argv);
    if (mode == "--add" && argc == 4) return addInTheWindow(argv[2], argv[3], argc, argv);
    std::fputs("usage: bench_library_window --make LIBRARY PROGRAMS | --measure LIBRARY | --add LIBRARY FOLDER\n",
               stderr);
    return 2;
}
