// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sysex/load_rules.h"
#include "tools/outcome.h"
#include "ui/program_list.h"

namespace orbelune::ui {

class MainWindow;

// Tab 5: a bank's program names, and their export as CSV, HTML and XLS.
class BankListTab : public QWidget {
    Q_OBJECT
public:
    explicit BankListTab(MainWindow& window);

    void reset();

    // The load after its dialog: the bank taken in and listed.
    // checked: the file's check when it was read already.
    void load(const std::filesystem::path& file, std::optional<sysex::FileCheck> checked = std::nullopt);

private:
    using Exporter = tools::Outcome (*)(const std::vector<std::string>&, const std::filesystem::path&,
                                        const std::filesystem::path&);

    void gui_loadBankList_Action();
    void list(const std::optional<sysex::LoadedDump>& loaded);
    void gui_listProg2_Change();
    void gui_createCSV_Action();
    void gui_createHTML_Action();
    void gui_createXLS_Action();
    // Asks for the destination, writes it, and opens it after the reset if asked.
    void exportListing(const QString& title, const QString& filter, const QString& proposedName,
                       Exporter exporter, bool openAfterwards);

    MainWindow& window_;
    std::filesystem::path pickedBank_;

    QPushButton* gui_loadBankList;
    QLabel* gui_loadLabel4;
    ProgramList* gui_listProg2;
    QPushButton* gui_createCSV;
    QPushButton* gui_createHTML;
    QPushButton* gui_createXLS;
};

}  // namespace orbelune::ui
