// SPDX-License-Identifier: MIT
#include "ui/synth_window.h"

#include <QCloseEvent>
#include <algorithm>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "midi/backup.h"
#include "midi/bank_names.h"
#include "midi/rtmidi_link.h"
#include "midi/send.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/counted.h"
#include "tools/write_outcome.h"
#include "ui/window_services.h"
#include "ui/path_text.h"
#include "ui/export_names_dialog.h"
#include "ui/stop_sending.h"
#include "ui/synth_settings.h"

namespace orbelune::ui {

namespace {

// The position in this array is the bank number: receiveBank() passes the popup's index on
// unchanged, so the letters must stay in order from A. Choosing "C" gives index 2, and 2 is the
// bank asked for.
const char* const kBankLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H"};

}  // namespace

// Creates the widgets and fills them from the remembered settings, then connects the signals, and
// lists the ports last. The order matters at both ends: values set before the connections start no
// listing of their own, and the two single ports can be selected once refreshPorts() has filled
// their lists. The session is shared with the services, while the job is a child of this window.
SynthWindow::SynthWindow(const WindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services.over(this)), transfer_(new BackgroundJob(this)), session_(services.synthSession()) {
    setObjectName(QStringLiteral("synthWindow"));
    setWindowTitle(tr("Orbelune Synth"));

    apiChoice = new QComboBox(this);
    apiChoice->setObjectName(QStringLiteral("apiChoice"));
    apiChoice->addItems({QStringLiteral("ALSA"), QStringLiteral("JACK")});
    // The synth of the last run, unless the environment names another. The
    // tabs' channel starts at 1 in every run; this window's is remembered.
    const SynthSettings remembered = rememberedSynth(services.app().synthSettingsFile, services.app().CanaleMIDI);
    // Index 0 is ALSA and 1 is JACK. refreshPorts() and start() turn the index back with the same
    // comparison to 1, so a new entry or another order has to be carried through to both.
    apiChoice->setCurrentIndex(remembered.api == midi::MidiApi::Jack ? 1 : 0);
    portChoice = new QComboBox(this);
    portChoice->setObjectName(QStringLiteral("portChoice"));
    // A port is chosen from the list, or by part of its name.
    portChoice->setEditable(true);
    portChoice->setMinimumContentsLength(28);
    // This text has to stand before the first refreshPorts(), which keeps what it finds here even
    // when the port is not listed at the moment.
    portChoice->setEditText(remembered.port);
    inputChoice = new QComboBox(this);
    inputChoice->setObjectName(QStringLiteral("inputChoice"));
    inputChoice->setToolTip(tr("Where the synth's answers come in, when the list shows its ports apart"));
    outputChoice = new QComboBox(this);
    outputChoice->setObjectName(QStringLiteral("outputChoice"));
    outputChoice->setToolTip(tr("Where requests and programs go out to the synth, when the list shows its ports apart"));
    refreshPortsButton = new QPushButton(tr("Refresh"), this);
    refreshPortsButton->setObjectName(QStringLiteral("refreshPortsButton"));
    channelChoice = new QSpinBox(this);
    channelChoice->setObjectName(QStringLiteral("channelChoice"));
    channelChoice->setRange(1, 16);
    // The range is set first, so a remembered channel outside it is pulled to the nearest end: 0
    // becomes 1 and 20 becomes 16.
    channelChoice->setValue(remembered.channel);
    // Two digits: the form would stretch it over the whole window.
    channelChoice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bankChoice = new QComboBox(this);
    bankChoice->setObjectName(QStringLiteral("bankChoice"));
    for (const char* letter : kBankLetters) bankChoice->addItem(QString::fromLatin1(letter));
    firstProgram = new QSpinBox(this);
    firstProgram->setObjectName(QStringLiteral("firstProgram"));
    // Programs are counted from 1 here and from 0 in the request, which receiveBank() converts. A
    // new spin box holds 0, which this range raises to 1, so the untouched window asks for the
    // whole bank, 1 to 128.
    firstProgram->setRange(1, 128);
    lastProgram = new QSpinBox(this);
    lastProgram->setObjectName(QStringLiteral("lastProgram"));
    lastProgram->setRange(1, 128);
    lastProgram->setValue(128);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    identifyButton = button("identifyButton", tr("Identify"));
    receiveBankButton = button("receiveBankButton", tr("Receive bank\u2026"));
    receiveEditBufferButton = button("receiveEditBufferButton", tr("Receive edit buffer\u2026"));
    sendFileButton = button("sendFileButton", tr("Send file\u2026"));
    backUpButton = button("backUpButton", tr("Back up all banks\u2026"));
    exportNamesButton = button("exportNamesButton", tr("Export names\u2026"));
    exportNamesButton->setToolTip(tr("Write the names of the synth's eight banks as a list a DAW reads"));
    backUpButton->setToolTip(tr("Receive banks A to H into a folder, each bank in a file of its own"));
    verifyAfterSending = new QCheckBox(tr("Verify after sending"), this);
    verifyAfterSending->setObjectName(QStringLiteral("verifyAfterSending"));
    verifyAfterSending->setToolTip(tr("Ask the synth for each program sent and compare it with the file"));
    verifyAfterSending->setChecked(true);
    transferProgress = new QProgressBar(this);
    transferProgress->setObjectName(QStringLiteral("transferProgress"));
    transferProgress->setValue(0);
    cancelTransferButton = button("cancelTransferButton", tr("Cancel"));
    cancelTransferButton->setEnabled(false);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    connect(session_.get(), &SynthSession::lost, statusLabel, &QLabel::setText);

    auto* port = new QHBoxLayout;
    port->addWidget(apiChoice);
    port->addWidget(portChoice, 1);
    port->addWidget(refreshPortsButton);
    auto* range = new QHBoxLayout;
    range->addWidget(bankChoice);
    range->addWidget(new QLabel(tr("from"), this));
    range->addWidget(firstProgram);
    range->addWidget(new QLabel(tr("to"), this));
    range->addWidget(lastProgram);
    range->addStretch();
    auto* form = new QFormLayout;
    form->addRow(tr("MIDI port:"), port);
    auto* apart = new QHBoxLayout;
    apart->addWidget(new QLabel(tr("in"), this));
    apart->addWidget(inputChoice, 1);
    apart->addWidget(new QLabel(tr("out"), this));
    apart->addWidget(outputChoice, 1);
    form->addRow(tr("Ports:"), apart);
    form->addRow(tr("Channel:"), channelChoice);
    form->addRow(tr("Bank:"), range);
    form->addRow(QString(), verifyAfterSending);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {identifyButton, receiveBankButton, receiveEditBufferButton, sendFileButton, backUpButton,
                           exportNamesButton}) {
        actions->addWidget(b);
    }
    auto* progress = new QHBoxLayout;
    progress->addWidget(transferProgress, 1);
    progress->addWidget(cancelTransferButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(actions);
    layout->addLayout(progress);
    layout->addWidget(statusLabel);

    // Connected after the remembered system was set above, so that setting it does not list the
    // ports a first time. The index the signal carries is dropped, as refreshPorts() reads the
    // choice itself.
    connect(apiChoice, &QComboBox::currentIndexChanged, this, &SynthWindow::refreshPorts);
    connect(refreshPortsButton, &QPushButton::clicked, this, &SynthWindow::refreshPorts);
    connect(identifyButton, &QPushButton::clicked, this, &SynthWindow::identify);
    connect(receiveBankButton, &QPushButton::clicked, this, &SynthWindow::receiveBank);
    connect(receiveEditBufferButton, &QPushButton::clicked, this, &SynthWindow::receiveEditBuffer);
    connect(sendFileButton, &QPushButton::clicked, this, &SynthWindow::sendFile);
    connect(backUpButton, &QPushButton::clicked, this, &SynthWindow::backUp);
    connect(exportNamesButton, &QPushButton::clicked, this, &SynthWindow::exportNames);
    // Goes straight to the job, without the question that closing the window asks during a send.
    connect(cancelTransferButton, &QPushButton::clicked, transfer_, &BackgroundJob::cancel);
    // The first report replaces the busy display that start() sets up. With 300 of 1024 names
    // received the bar stands at 29 percent. Naming this window as the context runs the handler on
    // its thread, where the widgets may be touched.
    connect(transfer_, &BackgroundJob::progressed, this, [this](std::size_t done, std::size_t total) {
        transferProgress->setRange(0, static_cast<int>(total));
        transferProgress->setValue(static_cast<int>(done));
    });
    refreshPorts();
    // findData() gives -1 for a port that is not listed now, and max() turns that into 0, the
    // entry for the device's own port. A synth unplugged since the last run therefore leaves a
    // valid choice.
    inputChoice->setCurrentIndex(std::max(0, inputChoice->findData(remembered.input)));
    outputChoice->setCurrentIndex(std::max(0, outputChoice->findData(remembered.output)));
}

// Stops the job while the members still exist. As a child object, transfer_ is deleted by the base
// class's destructor, after services_ and session_ are gone.
SynthWindow::~SynthWindow() { transfer_->stop(); }

// The tests run from left to right, so the question comes up only for a running send. With no job,
// or with a receive running, the answer is true at once and nothing is asked.
bool SynthWindow::mayStop() {
    return !transfer_->running() || !sending_ || mayStopSending(services_.messages(), *transfer_);
}

void SynthWindow::closeEvent(QCloseEvent* event) {
    if (!mayStop()) {
        // An ignored close event keeps the window open, with the send still under way.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Reads the three choices before clearing the lists, since clearing loses them, and puts them back
// at the end. It runs once from the constructor, then on each change of the MIDI system and each
// press of Refresh.
void SynthWindow::refreshPorts() {
    const QString typed = portChoice->currentText();
    const QString input = inputChoice->currentData().toString();
    const QString output = outputChoice->currentData().toString();
    portChoice->clear();
    inputChoice->clear();
    outputChoice->clear();
    // Entry 0 of both lists, there even when the listing below fails, so falling back to index 0
    // is valid. The port name travels as the item's data and not as its caption; a translated
    // caption is thus not taken for a port.
    inputChoice->addItem(tr("the device's own"), QString());
    outputChoice->addItem(tr("the device's own"), QString());
    try {
        const midi::MidiApi api = apiChoice->currentIndex() == 1 ? midi::MidiApi::Jack : midi::MidiApi::Alsa;
        // The same devices, with the same names, as 'orbelune-cli midi ports',
        // of one listing.
        const midi::PortNames ports = midi::listPorts(api);
        for (const midi::Device& device : midi::devicesOf(ports)) {
            portChoice->addItem(QString::fromStdString(device.name));
        }
        for (const std::string& name : ports.inputs) inputChoice->addItem(QString::fromStdString(name), QString::fromStdString(name));
        for (const std::string& name : ports.outputs) outputChoice->addItem(QString::fromStdString(name), QString::fromStdString(name));
        // An empty text also wipes the message of an earlier listing that found nothing or failed.
        statusLabel->setText(portChoice->count() ? QString() : tr("No MIDI port: connect the synth and refresh."));
    } catch (const std::exception& error) {
        // The exception ends here, so the code below still puts the typed port back after a failed
        // listing.
        statusLabel->setText(QString::fromStdString(error.what()));
    }
    // What the user typed or chose (or ORBELUNE_MIDI_PORT named) stays; a
    // DeepMind in the list is proposed only when nothing is.
    const int deepMind = portChoice->findText(QStringLiteral("deepmind"), Qt::MatchContains);
    // setEditText() changes the text without adding an entry, which lets part of a name stand. The
    // search for a DeepMind ignores case, as findText() does unless told otherwise.
    if (!typed.isEmpty()) portChoice->setEditText(typed);
    else if (deepMind >= 0) portChoice->setCurrentIndex(deepMind);
    inputChoice->setCurrentIndex(std::max(0, inputChoice->findData(input)));
    outputChoice->setCurrentIndex(std::max(0, outputChoice->findData(output)));
}

// Call this on the window's thread and hand the value to the work, as the transfers here do. The
// work must not touch widgets, and the channel can still be changed while a transfer runs.
std::uint8_t SynthWindow::device() const { return model::deviceByteForChannel(channelChoice->value()); }

// The one way into a transfer. The work fills a result object that it shares with finish; finish
// reads it after the job has ended, so the two do not touch it at the same time. What the work
// needs from the widgets has to be copied into it before this call.
void SynthWindow::start(const QString& doing, midi::Directions needed, Work work, std::function<void()> finish,
                        bool sending) {
    // A second call is dropped without a message, and its finish does not run. Returning here also
    // keeps sending_ describing the transfer that is running.
    if (transfer_->running()) return;
    const std::string port = portChoice->currentText().trimmed().toStdString();
    // Without a device name both single ports are needed. A device name alone will do, and so will
    // an input with an output, but an input alone is refused, even for a send that needs just the
    // output.
    const midi::ChosenPorts chosen{inputChoice->currentData().toString().toStdString(),
                                   outputChoice->currentData().toString().toStdString()};
    // Nothing goes to a port the user did not choose.
    if (port.empty() && (chosen.input.empty() || chosen.output.empty())) {
        services_.showMessage(tr("Error"), tr("Choose the synth's MIDI port first (Refresh lists them)."), 3);
        return;
    }
    // Set after the checks above, so a refused start leaves it alone. mayStop() reads it and
    // finished() clears it.
    sending_ = sending;
    const midi::MidiApi chosenApi = apiChoice->currentIndex() == 1 ? midi::MidiApi::Jack : midi::MidiApi::Alsa;
    // The rest of what is remembered (the test note) stays as it was.
    SynthSettings remembered = rememberedSynth(services_.app().synthSettingsFile, channelChoice->value());
    remembered.api = chosenApi;
    remembered.port = QString::fromStdString(port);
    remembered.input = QString::fromStdString(chosen.input);
    remembered.output = QString::fromStdString(chosen.output);
    remembered.channel = channelChoice->value();
    // Saved before the port is opened, so the choice is remembered even when the transfer then
    // fails.
    rememberSynth(services_.app().synthSettingsFile, remembered);
    for (QPushButton* b : {identifyButton, receiveBankButton, receiveEditBufferButton, sendFileButton, backUpButton,
                           exportNamesButton}) {
        b->setEnabled(false);
    }
    cancelTransferButton->setEnabled(true);
    // A range of 0 to 0 shows a busy bar without a percentage. It stays so until the first
    // progress report; identify() and receiveEditBuffer() pass none on, so theirs is busy to the
    // end.
    transferProgress->setRange(0, 0);
    statusLabel->setText(doing);
    // The port chosen here is every window's.
    session_->choose({chosenApi, port, chosen});
    // Whatever goes wrong beside the window ends as its message.
    const bool started =
        transfer_->start([session = session_, needed, work = std::move(work)](const BackgroundJob::Progress& progress,
                                                                               const std::atomic<bool>& cancel) {
            // The job holds its own share of the session, which keeps it alive for the work
            // whatever becomes of the window. The directions tell the session whether answers are
            // awaited or the output is enough.
            session->use(needed, [&](midi::Link& link) { work(link, progress, cancel); });
        });
    if (!started) return;
    connect(transfer_, &BackgroundJob::finished, this, [this, finish = std::move(finish)](const JobEnd& end) {
        // Comes before finish, because it clears the status line and finish may write a new one
        // there, as identify() and backUp() do. The connection serves a single end; otherwise the
        // next transfer would run this finish again.
        finished(end);
        // The failure tested here is the job's own. One that the work stored in its result still
        // reaches finish, which has to look for it.
        if (!end.failure) finish();
        emit transferFinished();
    }, Qt::SingleShotConnection);
}

void SynthWindow::finished(const JobEnd& end) {
    sending_ = false;
    for (QPushButton* b : {identifyButton, receiveBankButton, receiveEditBufferButton, sendFileButton, backUpButton,
                           exportNamesButton}) {
        b->setEnabled(true);
    }
    cancelTransferButton->setEnabled(false);
    // A maximum still at 0 means no progress was reported. The range 0 to 1 ends the busy display,
    // and the test below then empties the bar. After 128 of 128 the bar stays full; after 40 of
    // 128 it is emptied.
    if (transferProgress->maximum() == 0) transferProgress->setRange(0, 1);
    // A transfer cancelled or failed part way leaves no percentage behind;
    // a whole one shows its end.
    if (transferProgress->value() < transferProgress->maximum()) transferProgress->reset();
    // On success the line is cleared for finish to use. On failure the text stays in the window
    // after the message has been closed.
    if (!end.failure) return statusLabel->clear();
    const tools::Message message = messageFor(*end.failure);
    statusLabel->setText(QString::fromStdString(message.text));
    services_.showMessage(message);
}

void SynthWindow::identify() {
    auto identity = std::make_shared<midi::Identity>();
    start(tr("Asking which DeepMind answers\u2026"), midi::Directions::Both,
          [identity](midi::Link& link, const midi::Progress&, const std::atomic<bool>&) {
              *identity = midi::identify(link);
          },
          [this, identity] {
              // Without a device the failure is read unchecked, so midi::identify has to set one
              // of the two.
              if (!identity->device) {
                  services_.showMessage(*identity->failure);
                  return;
              }
              // Later transfers address the synth that answered, since device() reads this box.
              // The settings file gets the new channel with the next start(), as this one saved
              // before asking.
              channelChoice->setValue(model::channelOfDeviceByte(*identity->device));
              statusLabel->setText(tr("A DeepMind answers on MIDI channel %1.").arg(model::channelOfDeviceByte(*identity->device)));
          });
}

void SynthWindow::saveReceived(const midi::Received& received, const std::filesystem::path& destination,
                               const char* what) {
    // The destination is touched only after this test, so a failed receive leaves a file already
    // there as it was.
    if (received.failure) {
        services_.showMessage(*received.failure);
        return;
    }
    services_.showMessage(tools::replaceDestination(
        destination, received.programs.bytes(),
        model::Success{.what = model::Done::Received, .subject = what}));
}

// The destination is asked for first, so backing out of the dialog costs no transfer. Bank, range
// and device are copied into the work and keep their values if the user changes the widgets
// meanwhile.
void SynthWindow::receiveBank() {
    const QString letter = bankChoice->currentText();
    const OptionalPath destination = services_.prompts().saveFile(tr("Write the received bank"), services_.sysExFilter(),
                                                                QStringLiteral("bank-%1.syx").arg(letter));
    if (!destination) return;
    const auto bank = static_cast<std::uint8_t>(bankChoice->currentIndex());
    // The two ends may be given in either order. From 10 to 5 gives first 4 and last 9, which are
    // programs 5 to 10 counted from 0.
    const auto first = static_cast<std::uint8_t>(std::min(firstProgram->value(), lastProgram->value()) - 1);
    const auto last = static_cast<std::uint8_t>(std::max(firstProgram->value(), lastProgram->value()) - 1);
    auto received = std::make_shared<midi::Received>();
    start(tr("Receiving bank %1\u2026").arg(letter), midi::Directions::Both,
          [received, device = device(), bank, first, last](midi::Link& link, const midi::Progress& progress,
                                                            const std::atomic<bool>& cancel) {
              *received = midi::receiveBank(link, device, bank, first, last, midi::kDefaultTimeout, progress, &cancel,
                                            midi::kDefaultRetries);
          },
          [this, received, destination] { saveReceived(*received, *destination, "Bank"); });
}

void SynthWindow::receiveEditBuffer() {
    const OptionalPath destination =
        services_.prompts().saveFile(tr("Write the received edit buffer"), services_.sysExFilter(), QStringLiteral("edit-buffer.syx"));
    if (!destination) return;
    auto received = std::make_shared<midi::Received>();
    start(tr("Receiving the edit buffer\u2026"), midi::Directions::Both,
          [received, device = device()](midi::Link& link, const midi::Progress&, const std::atomic<bool>&) {
              *received = midi::receiveEditBuffer(link, device);
          },
          [this, received, destination] { saveReceived(*received, *destination, "Edit buffer"); });
}

// All that can refuse the file runs before start(), and so does the user's consent: reading and
// checking it, the test whether its programs can be sent, then the question. Up to there nothing
// has gone to the synth.
void SynthWindow::sendFile() {
    const OptionalPath file = services_.prompts().openFile(tr("Send a SysEx file to the synth"), services_.sysExFilter());
    if (!file) return;
    const sysex::CheckedDump checked = sysex::checkDumpAsItIs(*file);
    if (checked.refusal) return services_.showMessage(*checked.refusal);
    const model::Bank programs(sysex::programsOf(checked.check.dump, checked.check.kind));
    if (const auto refusal = midi::refusalToSend(programs)) return services_.showMessage(*refusal);
    // Worked out from the same programs that are sent below, so the question names the places this
    // send replaces.
    const QString places = QString::fromStdString(midi::slotsReplacedBy(programs));
    if (!services_.confirm(
            tr("Send to the synth"),
            tr("Sending %1 on MIDI channel %2 replaces on the synth: %3.\nThose programs will be lost. Send it?")
                .arg(fileNameOf(*file))
                .arg(channelChoice->value())
                .arg(places))) {
        return;
    }
    auto result = std::make_shared<midi::SendResult>();
    midi::SendRequest request;
    // Every message on the window's channel, the one the synth listens on.
    request.device = device();
    // Read once, before the start, so ticking the box later does not change a running send. It
    // also decides the ports: comparing needs the synth's answers and thus both directions, while
    // a plain send makes do with the output.
    request.verify = verifyAfterSending->isChecked();
    start(
        tr("Sending %1\u2026").arg(fileNameOf(*file)),
        request.verify ? midi::Directions::Both : midi::Directions::OutputOnly,
        [result, request, programs](
            midi::Link& link, const midi::Progress& progress, const std::atomic<bool>& cancel) {
            *result = midi::sendBank(link, programs, request, progress, progress, &cancel);
        },
        [this, result] { services_.showMessage(midi::outcomeOf(*result)); }, true);
}

void SynthWindow::exportNames() {
    const std::optional<NameListTarget> target = askNameListTarget(services_, {}, {}, this);
    if (!target) return;
    auto banks = std::make_shared<std::vector<exporting::NamedBank>>();
    auto failure = std::make_shared<std::optional<midi::MidiFailure>>();
    start(tr("Receiving the names of banks A to H\u2026"), midi::Directions::Both,
          [banks, failure, device = device()](midi::Link& link, const midi::Progress& progress,
                                             const std::atomic<bool>& cancel) {
              // Cancel is looked at before each bank, besides being passed down into the one being
              // received. Stopping here sets no failure; the missing banks tell finish about it.
              for (std::uint8_t bank = 0; bank < model::kBankCount && !cancel; ++bank) {
                  // Makes one bar of eight transfers. With 128 records to a bank, the tenth name
                  // of bank C is reported as 2 * 128 + 10 = 266 of 1024.
                  const std::size_t before = std::size_t{bank} * model::kRecordsPerBank;
                  midi::NamesReceived names = midi::receiveNames(
                      link, device, bank, midi::kDefaultTimeout, midi::kDefaultRetries,
                      [&progress, before](std::size_t done, std::size_t) { progress(before + done, 1024); }, &cancel);
                  if (names.failure) {
                      *failure = names.failure;
                      return;
                  }
                  // Appended in the order asked for, so the position in the list is the bank
                  // number.
                  banks->push_back(std::move(names.bank));
              }
          },
          [this, banks, failure, target = *target] {
              // Tested before the count, because a failure leaves banks missing too and would
              // otherwise be reported as a cancelled receive.
              if (*failure) return services_.showMessage(**failure);
              // Fewer banks without a failure mean the loop was cancelled, say with 3 of the 8 in.
              // No list is written then, not even of the banks that did arrive.
              if (banks->size() != static_cast<std::size_t>(model::kBankCount)) {
                  return services_.showMessage(midi::MidiFailure(midi::reason::ReceiveCancelled{}));
              }
              writeNameList(services_, target, *banks);
          });
}

void SynthWindow::backUp() {
    const OptionalPath folder = services_.prompts().chooseFolder(tr("Back up all banks into a folder"));
    if (!folder) return;
    midi::BackupPlan plan;
    plan.folder = *folder;
    // The folder is all that is filled in for this check. The remaining fields follow once it is
    // settled that the backup goes ahead.
    const std::optional<midi::MidiFailure> refusal = midi::refusalToBackUp(plan);
    // An earlier backup in the folder is the one refusal the user can overrule, by the question
    // below. The others end the backup here.
    if (refusal && !std::holds_alternative<midi::reason::BackupWouldReplace>(*refusal)) {
        return services_.showMessage(*refusal);
    }
    if (refusal && !services_.confirm(tr("Replace the backup?"),
                                               tr("%1 holds a backup already. Replace it with the banks of the synth?")
                                                   .arg(toText(*folder)))) {
        return;
    }
    // Reached when there was nothing to replace or the user agreed to it, so it must not move
    // above the question.
    plan.replace = true;
    plan.device = device();
    plan.retries = midi::kDefaultRetries;
    // Taken in UTC, so the time noted does not depend on the computer's time zone. It is the
    // moment of the request, before the first bank arrives.
    plan.when = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    plan.portName = portChoice->currentText().trimmed().toStdString();
    // One port chosen apart is enough to name both, output first. With output "Out 1" and no input
    // chosen, the name reads "Out 1 / the device's own".
    if (!inputChoice->currentData().toString().isEmpty() || !outputChoice->currentData().toString().isEmpty()) {
        plan.portName = (outputChoice->currentText() + QStringLiteral(" / ") + inputChoice->currentText()).toStdString();
    }
    auto backup = std::make_shared<midi::Backup>();
    start(tr("Backing up banks A to H\u2026"), midi::Directions::Both,
          [backup, plan](midi::Link& link, const midi::Progress& progress, const std::atomic<bool>& cancel) {
              *backup = midi::backUpSynth(link, plan, progress, &cancel);
          },
          [this, backup] {
              // With none removed the status line stays empty, as finished() left it. The number
              // is shown before the outcome and remains in the window after that message is
              // closed.
              const std::size_t removed = backup->earlierFilesRemoved;
              if (removed == 1) statusLabel->setText(tr("The earlier backup's file was removed first."));
              if (removed > 1) statusLabel->setText(tr("The earlier backup's %1 files were removed first.").arg(removed));
              services_.showMessage(midi::outcomeOf(*backup, false));
          });
}

}  // namespace orbelune::ui
