// SPDX-License-Identifier: GPL-3.0-or-later
// desktop_bench FILE.qdo: the desktop program's own path on Qt's offscreen platform. Opens the
// file through the document until the view has painted its first rows, shows the print preview
// until its first page is painted, opens the duplicates window by its command and chooses each
// lane, each until the lane's first group has painted; clicks the name heading until the sorted
// rows are painted, scrolls, and adds, finds and deletes a client, each until the view has
// painted the change; edits a client and deletes one and a thousand selected ones; types a
// filter into the filter line with key presses, each key until the narrowed list is painted.
// Each of these steps but the open, the find and the scroll (a median of 40) is taken five
// times, with its undo and its redo where it has them, and their medians printed. Then it saves
// the list to a new file (locked, synced to disk and renamed into place), exports every client
// to CSV, imports that file until its preview is painted, and adds its rows until the list is
// painted. Prints one "name value" line per figure.
#include "ClientCommands.h"
#include "ClientTable.h"
#include "Cp1251.h"
#include "Resource.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "dialogs/CsvPreviewDialog.h"
#include "dialogs/DuplicatesDialog.h"
#include "dialogs/ProgressBox.h"
#include "document/ClientSteps.h"
#include "document/CsvImport.h"
#include "document/CsvTransfer.h"
#include "document/DocumentUser.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/ClientListPrinter.h"
#include "view/FilterLine.h"
#include "view/ListPreviewDialog.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Notes each paint of the list's viewport.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& viewport) : m_viewport(viewport) {
        viewport.installEventFilter(this);
    }

    // Runs the event loop until the viewport has been painted after now; the milliseconds that
    // took since timer started, or -1 when no paint came within a minute.
    double WaitForPaint(const QElapsedTimer& timer) {
        m_painted = false;
        m_viewport.update();
        while (!m_painted && timer.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return m_painted ? static_cast<double>(timer.nsecsElapsed()) / 1e6 : -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Let the view paint first, so that the time includes the painting.
            watched->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            watched->installEventFilter(this);
            m_painted = true;
            return true;
        }
        return false;
    }

private:
    QWidget& m_viewport;
    bool m_painted = false;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void Print(const char* name, double value) {
    std::printf("%s %.1f\n", name, value);
}

// The CSV dialogs answered at once: the file given, the default options, the real preview shown
// until painted and accepted, and the real progress box.
// The program's own dialogs, but for the CSV ones: the file is given, the preview accepted once
// it has painted.
class BenchUser : public DocumentUser {
public:
    BenchUser(DocumentUser& real, QString csv) : m_real(real), m_csv(std::move(csv)) {}

    void RunClientDialog(ClientDialog kind) override {
        if (kind == ClientDialog::Duplicates && document != nullptr) {
            MeasureDuplicates();
        } else {
            m_real.RunClientDialog(kind);
        }
    }
    std::vector<int> SelectedShownRows(const ClientTable& table) override {
        return m_real.SelectedShownRows(table);
    }

    QString GetImportFileName() override { return m_csv; }
    std::optional<CsvExportChoice> GetExportChoice(const QString&, bool) override {
        CsvExportChoice choice;
        choice.path = m_csv;
        return choice;
    }
    bool RunImportPreview(CsvImport& import) override {
        CsvPreviewDialog dialog(import, *this, {"1", "2", "3", "4", "5"}, owner);
        PaintWatch watch(dialog);
        dialog.show();
        previewPaintedMs = watch.WaitForPaint(clock);
        previewRows = import.Rows().GetRowCount();
        acceptedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        return true;
    }
    void RunWithProgress(const QString& label, const Work& work) override {
        RunWithProgressBox(owner, label, work);
    }

    QWidget* owner = nullptr;
    CQuendoDoc* document = nullptr;

    QElapsedTimer clock;
    // Each lane, and the milliseconds from its choice (the first: the command) until its first
    // group was painted; -1 when no group was shown.
    std::vector<std::pair<QString, double>> duplicateLanes;
    // Since clock started: the preview painted, and "Добавить" pressed.
    double previewPaintedMs = -1;
    double acceptedMs = 0;
    int previewRows = 0;

private:
    // The window opened from the command, then every other lane chosen in it.
    void MeasureDuplicates() {
        CDuplicatesDialog dialog(owner, *document);
        auto* rows = dialog.findChild<QTableWidget*>();
        auto* lanes = dialog.findChild<QComboBox*>();
        PaintWatch watch(*rows->viewport());
        const auto shown = [&](double ms) {
            duplicateLanes.emplace_back(lanes->currentText(), rows->rowCount() >= 2 ? ms : -1);
        };
        dialog.show();
        shown(watch.WaitForPaint(clock));
        const int first = lanes->currentIndex();
        for (int lane = 0; lane < lanes->count(); ++lane) {
            if (lane != first) {
                QElapsedTimer timer;
                timer.start();
                lanes->setCurrentIndex(lane);
                shown(watch.WaitForPaint(timer));
            }
        }
        dialog.reject();
    }

    DocumentUser& m_real;
    QString m_csv;
};

// Runs work, then waits for the paint that shows its result; milliseconds for both.
template <class Work> double UntilPainted(PaintWatch& watch, Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return watch.WaitForPaint(timer);
}

// Each step is taken this many times and the median printed, so that one run's figure says
// less about what else the machine was doing at that moment.
constexpr int kRepeats = 5;

// The milliseconds of one kind of step, of its undo and of its redo, each until painted.
struct Steps {
    std::vector<double> done;
    std::vector<double> undone;
    std::vector<double> redone;

    template <class Work> void Take(PaintWatch& watch, Work work) {
        done.push_back(UntilPainted(watch, work));
    }
    template <class Work> void TakeUndo(PaintWatch& watch, Work work) {
        undone.push_back(UntilPainted(watch, work));
    }
    template <class Work> void TakeRedo(PaintWatch& watch, Work work) {
        redone.push_back(UntilPainted(watch, work));
    }
    void Report(const char* step, const char* undo, const char* redo) const {
        Print(step, Median(done));
        Print(undo, Median(undone));
        Print(redo, Median(redone));
    }
};

long PeakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The resident size now; the peak says nothing once a sort has been bigger.
long ResidentKib() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The filter typed key by key into its line; false when a step did not show what it should.
bool MeasureFilter(CQuendoView& view, PaintWatch& watch) {
    FilterLine& line = *view.GetFilterLine();
    const ClientListModel& model = view.Model();
    const int all = model.rowCount();
    const auto type = [&](const char* utf8) {
        return UntilPainted(watch, [&] {
            QTest::sendKeyEvent(QTest::Click, &line, Qt::Key_unknown, QString::fromUtf8(utf8),
                                Qt::NoModifier);
        });
    };
    const auto escape = [&] {
        return UntilPainted(watch, [&] { QTest::keyClick(&line, Qt::Key_Escape); });
    };
    std::vector<double> first;
    std::vector<double> further;
    std::vector<double> escapes;
    std::vector<double> every;
    bool shownRight = true;
    for (int round = 0; round < kRepeats; ++round) {
        const long residentBefore = ResidentKib();
        view.OnClientFilter();
        first.push_back(type("и"));
        const int firstShown = model.rowCount();
        if (round == 0) {
            std::printf("filter_added_bytes_per_client %.1f\n",
                        static_cast<double>(ResidentKib() - residentBefore) * 1024 / all);
        }
        for (const char* letter : {"в", "а", "н"}) {
            further.push_back(type(letter));
        }
        const int narrowed = model.rowCount();
        escapes.push_back(escape());
        shownRight =
            shownRight && firstShown < all && narrowed < firstShown && model.rowCount() == all;
        view.OnClientFilter();
        every.push_back(type(","));
        shownRight = shownRight && model.rowCount() == all;
        escape();
    }
    Print("filter_first_letter_until_painted_ms", Median(first));
    Print("filter_further_letter_until_painted_ms", Median(further));
    Print("filter_escape_until_painted_ms", Median(escapes));
    Print("filter_every_client_until_painted_ms", Median(every));
    // A long paste: 10 000 characters of words and spaces, by Ctrl+V.
    QString pasted;
    while (pasted.size() < 10000) {
        pasted += QString::fromUtf8("ив ан ов ");
    }
    QGuiApplication::clipboard()->setText(pasted.left(10000));
    view.OnClientFilter();
    Print("filter_long_paste_until_painted_ms",
          UntilPainted(watch, [&] { QTest::keyClick(&line, Qt::Key_V, Qt::ControlModifier); }));
    const bool pastedWhole = line.text().size() == 10000 && model.rowCount() < all;
    escape();
    return shownRight && pastedWhole;
}

// Print preview from the command until its first page is painted: the rows paged, one page
// drawn and shown.
bool MeasurePreview(CQuendoView& view) {
    QElapsedTimer clock;
    clock.start();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    const std::unique_ptr<ClientListPrinter> pages = view.ListPrinter();
    ListPreviewDialog preview(*pages, printer, view.window());
    PaintWatch watch(*preview.findChild<QScrollArea*>()->widget());
    preview.show();
    Print("print_preview_first_page_until_painted_ms", watch.WaitForPaint(clock));
    std::printf("print_preview_pages %d\n", preview.PageCount());
    const bool shown = preview.PageCount() > 1 && preview.PagesDrawn() == 1;
    preview.reject();
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Использование: desktop_bench ФАЙЛ.qdo\n");
        return 2;
    }
    // Settings, the recent-file list and the file-type registration go to a folder of their
    // own, not to the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int appArgc = 1;
    CQuendoApp app(appArgc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + "/config");
    QTemporaryDir csvFolder;
    BenchUser user(app.Dialogs(), csvFolder.filePath("clients.csv"));
    if (!app.InitInstance({"quendo"}, &user)) {
        return 1;
    }
    user.owner = app.GetMainFrame();
    app.GetMainFrame()->resize(1024, 768);
    CQuendoView& view = *app.GetView();
    ClientTable& table = app.GetDocument()->Table();
    PaintWatch watch(*view.viewport());
    QElapsedTimer settle;
    settle.start();
    watch.WaitForPaint(settle);

    const QString path = QString::fromLocal8Bit(argv[1]);
    const double open = UntilPainted(watch, [&] { app.OpenDocumentFile(path); });
    if (table.GetRowCount() == 0 || !view.indexAt(QPoint(2, 2)).isValid()) {
        std::fprintf(stderr, "desktop_bench: %s не открылся или не показан\n", argv[1]);
        return 1;
    }
    Print("open_until_painted_ms", open);
    std::printf("peak_after_open_kib %ld\n", PeakKib());
    if (!MeasurePreview(view)) {
        std::fprintf(stderr, "desktop_bench: предварительный просмотр не показал страниц\n");
        return 1;
    }
    user.document = app.GetDocument();
    user.clock.start();
    app.GetMainFrame()->Action(ID_EDIT_FIND_DUPLICATES)->trigger();
    // Menu commands run from the event loop; run this one now, not inside the next measurement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (user.duplicateLanes.empty()) {
        std::fprintf(stderr, "desktop_bench: окно двойников не открылось\n");
        return 1;
    }
    for (const auto& [lane, ms] : user.duplicateLanes) {
        std::printf("duplicates_until_first_group_painted_ms %.1f %s\n", ms,
                    lane.toUtf8().constData());
    }

    QHeaderView& header = *view.horizontalHeader();
    const QPoint nameHeading(header.sectionViewportPosition(1) + header.sectionSize(1) / 2,
                             header.height() / 2);
    CQuendoDoc& document = *app.GetDocument();
    QUndoStack& history = document.UndoStack();
    // The click, its undo and its redo, each round from the rows as the file had them; the
    // rounds end on the sorted rows, which the rest runs on.
    Steps nameSort;
    for (int round = 0; round < kRepeats; ++round) {
        if (round > 0) {
            history.undo();
        }
        nameSort.Take(
            watch, [&] { QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, nameHeading); });
        if (round == 0) {
            std::printf("sort_history_kib %zu\n",
                        static_cast<const ClientStep*>(history.command(0))->MemoryBytes() / 1024);
        }
        nameSort.TakeUndo(watch, [&] { history.undo(); });
        if (round == 0) {
            std::printf("peak_after_sort_undone_kib %ld\n", PeakKib());
        }
        nameSort.TakeRedo(watch, [&] { history.redo(); });
    }
    Print("name_click_first_until_painted_ms", nameSort.done.front());
    nameSort.Report("name_click_until_painted_ms", "undo_name_sort_until_painted_ms",
                    "redo_name_sort_until_painted_ms");

    QScrollBar& scroll = *view.verticalScrollBar();
    std::vector<double> scrolls;
    for (int i = 0; i < 40; ++i) {
        scrolls.push_back(
            UntilPainted(watch, [&] { scroll.setValue(scroll.value() + scroll.pageStep()); }));
    }
    Print("page_scroll_until_painted_ms", Median(scrolls));

    const std::array<std::string, 5> entries = {"123", "Новиков Павел Сергеевич",
                                                "101000, Москва, Мира 1-1", "1000001", "2024"};
    Steps add;
    for (int round = 0; round < kRepeats; ++round) {
        add.Take(watch, [&] {
            document.AddClient({entries[0], entries[1], entries[2], entries[3], entries[4]});
        });
        add.TakeUndo(watch, [&] { history.undo(); });
        add.TakeRedo(watch, [&] { history.redo(); });
    }
    add.Report("add_until_painted_ms", "undo_add_until_painted_ms", "redo_add_until_painted_ms");
    const auto numberAt = [&](int row) { return Cp1251ToUtf8(table.CellView(row, 0)); };
    const std::string middle = numberAt(table.GetRowCount() / 2);
    std::size_t found = 0;
    // What the search dialog does with what it finds: each row selected.
    Print("search_until_painted_ms", UntilPainted(watch, [&] {
              const auto clients = records::SearchClient(table, middle);
              for (const records::FoundClient& client : clients) {
                  table.SelectRow(client.row);
              }
              found = clients.size();
          }));
    if (found == 0) {
        std::fprintf(stderr, "desktop_bench: клиент %s не найден\n", middle.c_str());
        return 1;
    }
    // The client found first, then others from the middle of the list on.
    Steps deleteByNumber;
    for (int round = 0; round < kRepeats; ++round) {
        const std::string number =
            round == 0 ? middle : numberAt(table.GetRowCount() / 2 + 1000 * round);
        const int before = table.GetRowCount();
        int deleted = 0;
        deleteByNumber.Take(watch, [&] { deleted = document.DeleteClient(number); });
        if (deleted == 0 || table.GetRowCount() != before - deleted) {
            std::fprintf(stderr, "desktop_bench: клиент %s не удалён\n", number.c_str());
            return 1;
        }
        deleteByNumber.TakeUndo(watch, [&] { history.undo(); });
        deleteByNumber.TakeRedo(watch, [&] { history.redo(); });
    }
    deleteByNumber.Report("delete_until_painted_ms", "undo_delete_until_painted_ms",
                          "redo_delete_until_painted_ms");

    // Each step, its undo and its redo; the rows shown are the top ones, the changed ones
    // lie in the middle of the list and below.
    Steps edit;
    for (int round = 0; round < kRepeats; ++round) {
        const int row = table.GetRowCount() / 2 + round;
        edit.Take(watch, [&] {
            document.EditClient(
                row, {"77", "Сидорова Анна Павловна", entries[2], entries[3], entries[4]});
        });
        edit.TakeUndo(watch, [&] { history.undo(); });
        edit.TakeRedo(watch, [&] { history.redo(); });
    }
    edit.Report("edit_until_painted_ms", "undo_edit_until_painted_ms",
                "redo_edit_until_painted_ms");
    for (const int selected : {1, 1000}) {
        Steps deleteSelected;
        for (int round = 0; round < kRepeats; ++round) {
            const int count = table.GetRowCount();
            view.clearSelection();
            for (int i = 0; i < selected; ++i) {
                table.SelectRow(count / 2 + round + i * (count / 2 / selected));
            }
            deleteSelected.Take(watch, [&] { document.DeleteSelectedClients(); });
            if (table.GetRowCount() != count - selected) {
                std::fprintf(stderr, "desktop_bench: удалено не %d клиентов\n", selected);
                return 1;
            }
            deleteSelected.TakeUndo(watch, [&] { history.undo(); });
            deleteSelected.TakeRedo(watch, [&] { history.redo(); });
        }
        const std::string step = "delete_" + std::to_string(selected) + "_selected";
        deleteSelected.Report((step + "_until_painted_ms").c_str(),
                              ("undo_" + step + "_until_painted_ms").c_str(),
                              ("redo_" + step + "_until_painted_ms").c_str());
    }
    if (!MeasureFilter(view, watch)) {
        std::fprintf(stderr, "desktop_bench: отбор показал не те строки\n");
        return 1;
    }
    QElapsedTimer save;
    save.start();
    if (!app.GetDocument()->DoSave(home.path() + "/saved.qdo")) {
        std::fprintf(stderr, "desktop_bench: список не сохранён\n");
        return 1;
    }
    Print("save_ms", static_cast<double>(save.nsecsElapsed()) / 1e6);

    QElapsedTimer exportTimer;
    exportTimer.start();
    app.GetCsvTransfer().Export(nullptr);
    Print("csv_export_ms", static_cast<double>(exportTimer.nsecsElapsed()) / 1e6);
    const int clients = table.GetRowCount();
    user.clock.start();
    app.GetCsvTransfer().Import();
    const double painted = watch.WaitForPaint(user.clock);
    Print("csv_preview_until_painted_ms", user.previewPaintedMs);
    Print("csv_import_until_painted_ms", painted < 0 ? -1 : painted - user.acceptedMs);
    if (user.previewRows != clients || table.GetRowCount() != 2 * clients) {
        std::fprintf(stderr, "desktop_bench: импорт CSV дал %d клиентов из %d\n", user.previewRows,
                     clients);
        return 1;
    }
    app.ExitInstance();
    return 0;
}
