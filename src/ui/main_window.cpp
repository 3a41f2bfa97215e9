// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QStandardPaths>

#include "library/messages.h"
#include "midi/messages.h"
#include "tools/destination_rules.h"
#include "tools/messages.h"
#include "ui/about_window.h"
#include "ui/artwork.h"
#include "ui/bank_editor_window.h"
#include "ui/library_window.h"
#include "ui/path_text.h"
#include "ui/preferences_window.h"
#include "ui/qt_seams.h"
#include "ui/synth_session.h"
#include "ui/synth_settings.h"
#include "ui/synth_window.h"
#include "ui/tabs/bank_changer_tab.h"
#include "ui/tabs/bank_creator_tab.h"
#include "ui/tabs/bank_list_tab.h"
#include "ui/tabs/bank_splitter_tab.h"
#include "ui/tabs/extractor_tab.h"
#include "ui/tabs/program_changer_tab.h"

namespace orbelune::ui {
namespace {

// The area below the menu bar.
constexpr QSize kWindowSize(752, 415);

// The central widget of the main window. It draws the background itself, and the tab panel, the
// pictures and the reset button are its children, so they are painted over it.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBackdrop(painter, size());
    }
};

constexpr const char* kManualName = "Manual.pdf";

// The application object must exist by now, since its folder starts the list. A program in
// /usr/bin gives /usr/bin, then /usr/bin/../share/orbelune, then the orbelune folder below each
// generic data location. The same folder may come twice under two spellings; the search stops at
// its first hit, so that does no harm.
std::vector<std::filesystem::path> defaultManualFolders() {
    const QString appFolder = QCoreApplication::applicationDirPath();
    std::vector<std::filesystem::path> folders{toPath(appFolder), toPath(appFolder + "/../share/orbelune")};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders.push_back(toPath(data + "/orbelune"));
    }
    return folders;
}

// Fills in the seams the caller left null and keeps the ones given. The constructor runs it before
// anything else uses the seams, because the next member, services_, is built from references to
// what the prompts and messages point to.
Seams completed(Seams seams) {
    // The system set is made in full even when no seam is missing; what is not moved out of it is
    // destroyed on return.
    Seams system = systemSeams();
    if (!seams.prompts) seams.prompts = std::move(system.prompts);
    if (!seams.messages) seams.messages = std::move(system.messages);
    if (!seams.desktop) seams.desktop = std::move(system.desktop);
    return seams;
}

}  // namespace

// The initialisers depend on the order in which the header declares the members: seams_ is
// completed before services_ takes references into it. The functions given to services_ capture
// this window and are meant for later calls, when the tabs they lead to exist.
MainWindow::MainWindow(App& app, Seams seams, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      app_(app),
      seams_(completed(std::move(seams))),
      services_(app, *seams_.prompts, *seams_.messages,
                {[this] { return synthSession(); },
                 [this](const std::optional<std::filesystem::path>& file) { return openBankEditor(file); },
                 [this](std::vector<model::Slot> programs) { return openBankEditor(std::move(programs)); },
                 [this](const std::filesystem::path& file) {
                     // The file comes from another window, which may cover this one, so this
                     // window is brought forward before openFile shows the result on one of its
                     // tabs.
                     raise();
                     activateWindow();
                     openFile(file);
                 }}),
      manualFolders_(defaultManualFolders()) {
    setObjectName(QStringLiteral("mainWindow"));
    // The order matters: AddMenuHandlers looks up actions that buildMenu has named, and Event_Open
    // resets tabs and the button that buildFrame has made.
    buildFrame();
    buildMenu();
    AddMenuHandlers();
    Event_Open();
}

// Left to the base class, the child windows would be deleted only after the members of this class,
// services_ and the synth session among them, were gone.
MainWindow::~MainWindow() {
    // The windows beside this one go first: their work beside the window
    // ends, and lets go of the synth session, while the session is still
    // this window's to end here.
    QList<QPointer<QWidget>> windows;
    // Direct children that are windows are the editors, the library, the synth window and the
    // like; the backdrop and the menu bar are children too, but not windows, and stay for the base
    // class to delete.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) windows.append(child);
    }
    // One window may take another with it.
    for (const QPointer<QWidget>& window : windows) delete window.data();
}

// Lays out everything at fixed positions within the 752 x 415 backdrop. The menu bar is outside
// that area and adds its own height to the window.
void MainWindow::buildFrame() {
    auto* backdrop = new Backdrop(this);
    backdrop->setFixedSize(kWindowSize);
    setCentralWidget(backdrop);
    // Not resizable: the window keeps the size of its content.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    TabPanel1 = new TabPanel(backdrop);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(kTabPanelGeometry);
    // The tabs are built while gui_resetButton is still null, so their constructors must not call
    // GUI_reset or enableResetButton on this window.
    programChanger_ = new ProgramChangerTab(*this);
    bankChanger_ = new BankChangerTab(*this);
    extractor_ = new ExtractorTab(*this);
    bankSplitter_ = new BankSplitterTab(*this);
    bankList_ = new BankListTab(*this);
    bankCreator_ = new BankCreatorTab(*this);
    TabPanel1->addPage(programChanger_, tr("Program Changer"));
    TabPanel1->addPage(bankChanger_, tr("Bank Changer"));
    TabPanel1->addPage(extractor_, tr("SysEx-tractor"));
    TabPanel1->addPage(bankSplitter_, tr("Bank Splitter"));
    TabPanel1->addPage(bankList_, tr("Bank List"));
    TabPanel1->addPage(bankCreator_, tr("Bank Creator"));

    gui_immagineTitolo =
        addPicture(backdrop, "gui_immagineTitolo", QRect(178, 20, 394, 55), titleLettering(QSize(394, 55)), true);
    connect(gui_immagineTitolo, &ClickablePicture::pressed, this, &MainWindow::gui_immagineTitolo_MouseDown);

    // Its lower edge, 357 + 38 = 395, lies level with that of the donation picture, 369 + 26, both
    // 20 above the bottom of the backdrop. A change of one position needs the other changed too.
    gui_resetButton = addButton(backdrop, "gui_resetButton", tr("Reset interface"), QRect(20, 357, 163, 38), Icon::Undo);
    connect(gui_resetButton, &QPushButton::clicked, this, &MainWindow::gui_resetButton_Action);

    gui_PayPalMainWindow =
        addPicture(backdrop, "gui_PayPalMainWindow", QRect(640, 369, 92, 26), donateButton(QSize(92, 26)), true);
    connect(gui_PayPalMainWindow, &ClickablePicture::pressed, this, &MainWindow::gui_PayPalMainWindow_MouseDown);
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar1"));
    QMenu* infos = bar->addMenu(tr("Infos"));
    infos->setObjectName(QStringLiteral("MenuFile"));
    // Gives each action the object name by which AddMenuHandlers finds it later. A name changed
    // here and not there leaves the menu item without effect, and no error is reported.
    const auto item = [infos](const char* name, const QString& caption) {
        QAction* action = infos->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    item("InfosAbout", tr("About..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    item("InfosOpenmanual", tr("Open manual"));
    item("InfosPreferences", tr("Preferences\u2026"));
    infos->addSeparator()->setObjectName(QStringLiteral("UntitledSeparator"));
    QAction* quit = item("FileQuit", tr("Esci"));
    // The role is set outright because the caption is not one of the words from which Qt
    // recognises a quit item when it fills the application menu on macOS.
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [this] {
        // A send cut short leaves the synth half old, half new: asked first.
        if (synth_ && !synth_->mayStop()) return;
        // Comes after the question about the synth, so that a user who keeps the sending going has
        // not already lost the open editors.
        if (!closeBankEditors()) return;
        // Queued, so that the menu action has returned before the application starts to quit.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });

    // Beyond the six tools: windows of their own.
    QMenu* more = bar->addMenu(tr("Librarian"));
    more->setObjectName(QStringLiteral("MenuLibrarian"));
    QAction* library = more->addAction(tr("Library\u2026"));
    library->setObjectName(QStringLiteral("LibraryOpen"));
    library->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(library, &QAction::triggered, this, &MainWindow::openLibrary);
    QAction* synth = more->addAction(tr("Synth\u2026"));
    synth->setObjectName(QStringLiteral("SynthOpen"));
    synth->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(synth, &QAction::triggered, this, &MainWindow::openSynth);
    QAction* bankEditor = more->addAction(tr("Bank editor\u2026"));
    bankEditor->setObjectName(QStringLiteral("BankEditorOpen"));
    bankEditor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    bankEditor->setToolTip(tr("Arrange a bank slot by slot, with undo"));
    // A lambda, because openBankEditor has two overloads and its plain address would be ambiguous.
    // The call without arguments picks the one whose file defaults to none.
    connect(bankEditor, &QAction::triggered, this, [this] { openBankEditor(); });
}

std::shared_ptr<SynthSession> MainWindow::synthSession() {
    // The settings file is read at the first call only. Later calls share the same session, so a
    // change made to the file afterwards does not reach it from here.
    if (!synthSession_) {
        const SynthSettings remembered = rememberedSynth(app_.synthSettingsFile, 1);
        synthSession_ = std::make_shared<SynthSession>(
            SynthPort{remembered.api, remembered.port.trimmed().toStdString(),
                      {remembered.input.toStdString(), remembered.output.toStdString()}});
        synthSession_->setTestNote(testNoteOf(remembered));
        synthSession_->setChangePause(std::chrono::milliseconds(remembered.changePauseMs));
    }
    return synthSession_;
}

// Without a file the search is skipped and a new editor opens each time. Every editor is a child
// of this window, so the destructor deletes those still open.
BankEditorWindow* MainWindow::openBankEditor(const std::optional<std::filesystem::path>& file) {
    // A file open in an editor already is that editor's: it comes to the
    // front, rather than a second one that could not save it.
    if (file) {
        for (BankEditorWindow* open : BankEditorWindow::openEditors()) {
            // An editor without a file of its own is passed over, as there is no path to compare
            // with.
            if (!open->file().empty() && tools::sameFile(*file, open->file())) {
                open->show();
                open->raise();
                open->activateWindow();
                return open;
            }
        }
    }
    auto* editor = new BankEditorWindow(services_, file, this);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

// Programs handed over have no file to match against the open editors, so this overload makes a
// new editor at every call.
BankEditorWindow* MainWindow::openBankEditor(std::vector<model::Slot> programs) {
    auto* editor = new BankEditorWindow(services_, std::move(programs), this);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void MainWindow::openLibrary() {
    // The pointer is guarded: it turns null if the window has been destroyed, and a new one is
    // made then. Otherwise the existing window, hidden or covered, is shown again. openSynth works
    // the same way.
    if (!library_) library_ = new LibraryWindow(services_, app_.libraryFile, this);
    library_->show();
    library_->raise();
    library_->activateWindow();
}

// Stops at the first editor that refuses. With three open and the second kept, the first is
// already closed and the third has not been asked.
bool MainWindow::closeBankEditors() {
    // Each asks about its unsaved changes; one kept open keeps Orbelune open.
    for (BankEditorWindow* editor : QList<BankEditorWindow*>(BankEditorWindow::openEditors())) {
        if (!editor->close()) return false;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The synth is asked about first, and a refusal there leaves the editors untouched. Either
    // refusal ignores the event, which keeps the window open.
    if ((synth_ && !synth_->mayStop()) || !closeBankEditors()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::openSynth() {
    if (!synth_) synth_ = new SynthWindow(services_, this);
    synth_->show();
    synth_->raise();
    synth_->activateWindow();
}

// Connects menu items to their methods by object name, so it must run after buildMenu. The bool
// that each method returns is dropped.
void MainWindow::AddMenuHandlers() {
    const std::pair<const char*, bool (MainWindow::*)()> handlers[] = {
        {"InfosAbout", &MainWindow::_InfosAbout_Action},
        {"InfosOpenmanual", &MainWindow::_InfosOpenmanual_Action},
        {"InfosPreferences", &MainWindow::_InfosPreferences_Action},
    };
    for (const auto& [name, handler] : handlers) {
        if (QAction* action = findChild<QAction*>(QString::fromLatin1(name))) {
            // The handler is captured under a new initialiser because C++17 does not let a lambda
            // capture a structured binding by its name alone.
            connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
        }
    }
}

bool MainWindow::_InfosAbout_Action() {
    AboutWindow about(desktop(), this);
    about.exec();
    return true;
}

bool MainWindow::_InfosOpenmanual_Action() {
    // A missing manual opens nothing and says nothing.
    for (const std::filesystem::path& folder : manualFolders_) {
        std::error_code error;
        const std::filesystem::path manual = folder / kManualName;
        // The error_code form returns false for a folder that is missing or unreadable, where the
        // other form could throw, and the search goes on to the next folder.
        if (std::filesystem::is_regular_file(manual, error)) {
            // Normalising folds the ".." of the second default folder:
            // /usr/bin/../share/orbelune/Manual.pdf is opened as /usr/share/orbelune/Manual.pdf.
            desktop().openFile(manual.lexically_normal());
            break;
        }
    }
    return true;
}

bool MainWindow::_InfosPreferences_Action() {
    auto* preferences = new PreferencesWindow(app_, this);
    // show returns at once, so the window outlives this method and no pointer to it is kept; the
    // attribute frees it when the user closes it.
    preferences->setAttribute(Qt::WA_DeleteOnClose);
    preferences->show();
    return true;
}

void MainWindow::Event_Open() {
    QApplication::setQuitOnLastWindowClosed(true);
    // The window takes its final size before it is centred, since the position is worked out from
    // that size. On a screen 1920 wide starting at 0, a width of 752 gives x = (1920 - 752) / 2 =
    // 584.
    adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    setWindowTitle(QStringLiteral("Orbelune %1").arg(QString::fromLatin1(App::kVersion)));
    GUI_reset();
    // addItem appends without looking for duplicates, so this belongs to the opening, which runs
    // once, and not to GUI_reset, which runs before every load.
    for (QComboBox* popup : {programChanger_->bankPopup(), bankChanger_->bankPopup(), bankCreator_->bankPopup()}) {
        for (const char* letter : {"B", "C", "D", "E", "F", "G", "H"}) popup->addItem(QString::fromLatin1(letter));
    }
}

// Also switches the reset button off, so a load that begins with this call must enable the button
// after it, not before.
void MainWindow::GUI_reset() {
    programChanger_->reset();
    gui_resetButton->setEnabled(false);
    bankChanger_->reset();
    extractor_->reset();
    bankSplitter_->reset();
    bankList_->reset();
    app_.percorsiProg.clear();
    bankCreator_->reset();
    forgetFileNames(this);
}

void MainWindow::showMessage(const QString& title, const QString& text, int kind) {
    services_.showMessage(title, text, kind);
}

// A check passed in is moved from and spares a second check of the file. On a refusal the message
// comes before the reset: it returns once closed, so the tabs keep their state while the user
// reads it.
std::optional<sysex::LoadedDump> MainWindow::takeIn(const std::filesystem::path& file, sysex::DumpUse use,
                                                    std::optional<sysex::FileCheck> checked) {
    sysex::LoadedDump loaded = checked ? sysex::loadDump(file, std::move(*checked), use, app_.repairFolder)
                                       : sysex::loadDump(file, use, app_.repairFolder);
    if (loaded.refusal) {
        showMessage(*loaded.refusal);
        GUI_reset();
        return std::nullopt;
    }
    return loaded;
}

std::optional<sysex::LoadedDump> MainWindow::caricaBank(QLabel* loadLabel, const QString& abortText,
                                                        bool resetAfterAbort) {
    GUI_reset();
    enableResetButton();
    // A cancelled dialog leaves bancoInLettura empty, so the path of an earlier bank does not
    // linger.
    app_.bancoInLettura = prompts().openFile(tr("Select a SysEx file"), sysExFilter());
    if (!app_.bancoInLettura) {
        showMessage(tr("Operation aborted"), abortText, 2);
        // Without this reset the reset button stays enabled after a cancelled dialog.
        if (resetAfterAbort) GUI_reset();
        return std::nullopt;
    }
    return loadBankFile(loadLabel, *app_.bancoInLettura);
}

// The file may be a reference to the path held in bancoInLettura itself, as caricaBank passes it.
// Assigning it to itself is harmless, but once bancoInLettura has been given the readable path,
// the parameter must no longer be taken for the picked file.
std::optional<sysex::LoadedDump> MainWindow::loadBankFile(QLabel* loadLabel, const std::filesystem::path& file,
                                                          std::optional<sysex::FileCheck> checked) {
    app_.bancoInLettura = file;
    std::optional<sysex::LoadedDump> loaded = takeIn(file, sysex::DumpUse::Bank, std::move(checked));
    if (!loaded) return std::nullopt;
    // The label names the file picked, also when a repaired copy is read.
    showFileName(loadLabel, loaded->source);
    app_.bancoInLettura = loaded->readable;
    return loaded;
}

// Resets first, as the loads with a dialog do, and then chooses the tab by the checked contents,
// not by the file's name. Whatever is neither refused nor a bank goes to the Program Changer.
void MainWindow::openFile(const std::filesystem::path& file) {
    GUI_reset();
    enableResetButton();
    sysex::FileCheck check = sysex::checkFile(file);
    if (check.kind == sysex::DumpKind::Refused) {
        showMessage(*check.refusal);
        GUI_reset();
        return;
    }
    // The tab takes the file in from this check, without reading it again.
    if (check.kind == sysex::DumpKind::Bank) {
        TabPanel1->setCurrentPage(bankList_);
        bankList_->load(file, std::move(check));
    } else {
        TabPanel1->setCurrentPage(programChanger_);
        programChanger_->load(file, std::move(check));
    }
}

// Rows are appended, not replaced, so row numbers match record numbers only if the list arrives
// empty.
int MainWindow::leggiBank(QListWidget* list, const sysex::LoadedDump& loaded) {
    list->setEnabled(true);
    // The bytes the load checked, so that the list shows what was taken in.
    const std::vector<sysex::BankRecord> records = sysex::readBankRecords(loaded.check.dump);
    app_.store(records);
    for (const sysex::BankRecord& record : records) {
        // Latin-1 turns each byte of the name into one character, and the explicit length keeps a
        // zero byte from cutting the name short.
        list->addItem(QString::fromLatin1(record.name.data(), static_cast<qsizetype>(record.name.size())));
    }
    return static_cast<int>(records.size());
}

OptionalPath MainWindow::askSysExDestination() {
    return prompts().saveFile(tr("Write to SysEx file"), sysExFilter(), QString());
}

bool MainWindow::refuseOverwritingSource(const std::filesystem::path& destination, const std::filesystem::path& picked,
                                         const OptionalPath& read) {
    // When no separate copy was read, the picked file stands in for it. On true the window has
    // already been reset, so the caller must stop without writing.
    if (!tools::destinationOverwritesSource(destination, picked, read.value_or(picked))) return false;
    showMessage(tools::sameFileRefusal());
    GUI_reset();
    return true;
}

void MainWindow::enableResetButton() { gui_resetButton->setEnabled(true); }

QString MainWindow::sysExFilter() const { return services_.sysExFilter(); }

void MainWindow::gui_resetButton_Action() { GUI_reset(); }

void MainWindow::gui_immagineTitolo_MouseDown() {
    seams_.desktop->openUrl(QUrl(QStringLiteral(ORBELUNE_HOME_URL)));
}

void MainWindow::gui_PayPalMainWindow_MouseDown() {
    seams_.desktop->openUrl(QUrl(QStringLiteral(ORBELUNE_DONATE_URL)));
}

}  // namespace orbelune::ui
