// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvReader.h"

#include "ClientColumns.h"
#include "ClientCommands.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "Cp1251.h"
#include "CsvFormula.h"
#include "Requisites.h"
#include "RussianPlural.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <memory>

namespace {

constexpr char kSeparators[] = {';', ',', '\t'};
constexpr int kSeparatorSample = 20;
// Rows between two progress calls.
constexpr std::uint64_t kProgressRows = 1 << 14;
// Less input than this is read faster by one thread than by several.
constexpr std::size_t kBytesPerPart = std::size_t{1} << 20;

constexpr char kUnclosedQuote[] = QT_TRANSLATE_NOOP("exchange", "незакрытая кавычка");
constexpr char kAfterQuote[] = QT_TRANSLATE_NOOP("exchange", "знаки после закрывающей кавычки");
constexpr char kZeroByte[] = QT_TRANSLATE_NOOP("exchange", "нулевой байт в строке");
constexpr char kNotUtf8[] = QT_TRANSLATE_NOOP("exchange", "Файл не в кодировке UTF-8.");
constexpr char kNoNumber[] = QT_TRANSLATE_NOOP("exchange", "не указан номер клиента");
constexpr char kShortHeader[] =
    QT_TRANSLATE_NOOP("exchange", "В строке заголовка меньше пяти столбцов.");
constexpr char kLongAccountNote[] = QT_TRANSLATE_NOOP(
    "exchange",
    "Расчётный счёт из 20 цифр не помещается в файл клиентов: счёт в нём - целое число от 0 до "
    "2147483647. Такие строки не будут добавлены.");

// The texts of this reader, marked under its context.
template <typename... Arguments> Message ExchangeText(const char* text, Arguments&&... arguments) {
    return Message("exchange", text, std::forward<Arguments>(arguments)...);
}
// A new list once headed its postal column with a misprint, and files exported then carry it.
constexpr std::string_view kMisprintedPostal = "Постовые реквизиты";
constexpr std::array<std::string_view, 5> kFieldNames = {"number", "fullName", "postalDetails",
                                                         "account", "contractDate"};

struct Field {
    std::string_view raw; // between the quotes when quoted
    bool doubledQuotes = false;
};

// A line of nothing but separators would otherwise take 24 bytes of memory per byte of file.
constexpr std::size_t kKeptFields = 1 << 16;

struct Record {
    std::vector<Field> fields; // the first kKeptFields
    std::size_t fieldCount = 0;
    std::uint64_t line = 0; // where it starts
    const char* problem = nullptr;
    bool empty = false; // no bytes at all
    bool blank = false; // every field empty
};

// Splits the bytes into records one at a time, keeping count of physical lines: libcsv cannot
// say where in the input a record ended, so it cannot give a record's first line.
class RecordReader {
public:
    RecordReader(std::string_view bytes, char separator) : m_bytes(bytes), m_separator(separator) {
        for (const char c : {separator, '\n', '\r'}) {
            m_stops[static_cast<unsigned char>(c)] = true;
        }
    }

    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    std::size_t Position() const { return m_pos; }

    void Next(Record& record) {
        record.fields.clear();
        record.fieldCount = 0;
        record.line = m_line;
        record.problem = nullptr;
        record.blank = true;
        const std::size_t start = m_pos;
        for (;;) {
            Field field;
            if (m_pos < m_bytes.size() && m_bytes[m_pos] == '"') {
                if (!ReadQuoted(field)) {
                    record.problem = kUnclosedQuote;
                    return;
                }
                if (!AtFieldEnd()) {
                    record.problem = kAfterQuote;
                    SkipToLineEnd();
                }
            } else {
                const std::size_t begin = m_pos;
                const std::size_t size = m_bytes.size();
                while (m_pos < size && !m_stops[static_cast<unsigned char>(m_bytes[m_pos])]) {
                    ++m_pos;
                }
                field.raw = m_bytes.substr(begin, m_pos - begin);
            }
            record.blank = record.blank && field.raw.empty() && !field.doubledQuotes;
            if (record.fields.size() < kKeptFields) {
                record.fields.push_back(field);
            }
            ++record.fieldCount;
            if (m_pos < m_bytes.size() && m_bytes[m_pos] == m_separator) {
                ++m_pos;
                continue;
            }
            record.empty = m_pos == start;
            SkipLineEnd();
            return;
        }
    }

private:
    bool AtFieldEnd() const {
        return m_pos >= m_bytes.size() || m_stops[static_cast<unsigned char>(m_bytes[m_pos])];
    }

    // A line ends in LF, CRLF or a lone CR; each counts once.
    void SkipLineEnd() {
        if (m_pos >= m_bytes.size()) {
            return;
        }
        if (m_bytes[m_pos] == '\r' && m_pos + 1 < m_bytes.size() && m_bytes[m_pos + 1] == '\n') {
            ++m_pos;
        }
        ++m_pos;
        ++m_line;
    }

    void SkipToLineEnd() {
        while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r') {
            ++m_pos;
        }
    }

    bool ReadQuoted(Field& field) {
        const std::size_t begin = ++m_pos;
        for (;;) {
            const std::size_t quote = m_bytes.find('"', m_pos);
            if (quote == std::string_view::npos) {
                m_pos = m_bytes.size();
                return false;
            }
            CountLines(m_pos, quote);
            if (quote + 1 < m_bytes.size() && m_bytes[quote + 1] == '"') {
                field.doubledQuotes = true;
                m_pos = quote + 2;
                continue;
            }
            field.raw = m_bytes.substr(begin, quote - begin);
            m_pos = quote + 1;
            return true;
        }
    }

    void CountLines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (m_bytes[i] == '\n' ||
                (m_bytes[i] == '\r' && (i + 1 >= to || m_bytes[i + 1] != '\n'))) {
                ++m_line;
            }
        }
    }

    std::string_view m_bytes;
    char m_separator;
    std::array<bool, 256> m_stops{}; // the bytes that end an unquoted field
    std::size_t m_pos = 0;
    std::uint64_t m_line = 1;
};

// The field count of a client's row. A sixth column comes with the second file format's bank
// code (БИК); it is to be told here by its contents, so that six fields of a client win too.
bool IsClientShape(std::size_t fieldCount) {
    return fieldCount == ClientTable::kCellCount;
}

// The separator that splits most of the sample's records into the same number of fields (more
// than one); on a tie, the one that gives a client's row: a tab-separated export whose texts each
// hold one comma splits as evenly on the commas.
char DetectSeparator(std::string_view bytes) {
    char best = kSeparators[0];
    int bestScore = 0;
    bool bestFits = false;
    for (const char separator : kSeparators) {
        RecordReader reader(bytes, separator);
        Record record;
        std::map<std::size_t, int> counts;
        for (int seen = 0; seen < kSeparatorSample && !reader.AtEnd();) {
            reader.Next(record);
            if (record.problem == kUnclosedQuote) {
                break;
            }
            if (!record.blank) {
                ++counts[record.fieldCount];
                ++seen;
            }
        }
        for (const auto& [fieldCount, records] : counts) {
            const bool fits = IsClientShape(fieldCount);
            if (fieldCount > 1 &&
                (records > bestScore || (records == bestScore && fits && !bestFits))) {
                best = separator;
                bestScore = records;
                bestFits = fits;
            }
        }
    }
    return best;
}

// Lower case in Windows-1251, for matching headings.
std::string Folded(std::string_view utf8) {
    const auto first = utf8.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    utf8 = utf8.substr(first, utf8.find_last_not_of(" \t") - first + 1);
    std::string text = Utf8ToCp1251(utf8).value_or(std::string(utf8));
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF)) {
            c = static_cast<char>(byte + 0x20);
        } else if (byte == 0xA8) {
            c = static_cast<char>(0xB8);
        }
    }
    return text;
}

constexpr int kBikField = 5;

// Which client field a heading names, or -1. The names are folded once: a header is matched
// against fifteen of them, and the old misprint of column 2.
int FieldOfHeading(std::string_view utf8) {
    static const auto kFolded = [] {
        std::array<std::array<std::string, 3>, 5> folded;
        for (int i = 0; i < 5; ++i) {
            folded[i] = {Folded(kClientHeadings[i]), Folded(kEnglishHeadings[i]),
                         Folded(kFieldNames[i])};
        }
        return folded;
    }();
    static const std::string kFoldedMisprint = Folded(kMisprintedPostal);
    const std::string folded = Folded(utf8);
    for (int i = 0; i < 5; ++i) {
        for (const std::string& name : kFolded[i]) {
            if (folded == name) {
                return i;
            }
        }
    }
    if (folded == kFoldedMisprint) {
        return 2;
    }
    return folded == Folded(kBikHeading) || folded == "bik" ? kBikField : -1;
}

class Importer {
public:
    Importer(std::string_view bytes, const CsvReadOptions& options, ClientTable& rows,
             CsvReport& report)
        : m_bytes(bytes), m_options(options), m_rows(rows), m_report(report) {}

    void Run() {
        if (!ChooseEncoding()) {
            return;
        }
        m_report.separator =
            m_options.separator != 0 ? m_options.separator : DetectSeparator(m_bytes);
        RecordReader reader(m_bytes, m_report.separator);
        Record record;
        std::string_view bytes;
        // The first record that is not blank may be the header.
        if (NextRecord(reader, record, bytes) && !TakeHeader(record)) {
            AddRecord(record, bytes);
        }
        if (m_report.error || (!m_options.progress && ReadInParts(reader.Position()))) {
            return;
        }
        std::uint64_t count = 0;
        ReadRecords(reader, [&](const RecordReader& at) {
            if (++count % kProgressRows == 0 && m_options.progress &&
                !m_options.progress(at.Position(), m_bytes.size())) {
                m_report.cancelled = true;
                return false;
            }
            return true;
        });
        if (m_report.cancelled) {
            m_rows.DeleteAllRows();
            return;
        }
        if (m_options.progress) {
            m_options.progress(m_bytes.size(), m_bytes.size());
        }
    }

private:
    bool ChooseEncoding() {
        const CsvEncoding forced = m_options.encoding;
        if (forced == CsvEncoding::Auto || forced == CsvEncoding::Utf16) {
            if (const std::string_view unreadable = UnreadableMark(m_bytes); !unreadable.empty()) {
                m_report.error = ExchangeText(
                    QT_TRANSLATE_NOOP("exchange", "Файл в кодировке %1, а её программа не читает: "
                                                  "сохраните его в UTF-8 или UTF-16."),
                    unreadable);
                return false;
            }
        }
        m_report.encoding = forced == CsvEncoding::Auto ? DetectEncoding(m_bytes) : forced;
        if (m_report.encoding == CsvEncoding::Utf16) {
            m_utf8 = Utf16ToUtf8(m_bytes);
            m_bytes = m_utf8;
            return true;
        }
        if (m_report.encoding != CsvEncoding::Utf8) {
            return true;
        }
        if (StartsWithUtf8Mark(m_bytes)) {
            m_bytes.remove_prefix(3);
        }
        // Detection has checked already. A row that is not UTF-8 never reads garbled: its texts
        // fail the conversion to Windows-1251, and it is a bad row (see NotUtf8Reason).
        if (forced == CsvEncoding::Utf8 && !IsMostlyUtf8(m_bytes)) {
            m_report.error = ExchangeText(kNotUtf8);
            return false;
        }
        return true;
    }

    // Why a refused row of a UTF-8 file was refused when it is not UTF-8 itself: what it looks
    // like, guessed once from every such row.
    const Message& NotUtf8Reason() {
        if (!m_notUtf8) {
            m_notUtf8 = ExchangeText(QT_TRANSLATE_NOOP("exchange", "не UTF-8 (похоже на %1)"),
                                     EncodingTitle(GuessOfNonUtf8Lines(m_bytes)));
        }
        return *m_notUtf8;
    }

    // The field as UTF-8; in scratch unless it is UTF-8 already and needs no unquoting.
    std::string_view Text(const Field& field, std::string& scratch) const {
        if (!field.doubledQuotes &&
            (m_report.encoding == CsvEncoding::Utf8 || m_report.encoding == CsvEncoding::Utf16)) {
            return field.raw;
        }
        std::string_view raw = field.raw;
        std::string unquoted;
        if (field.doubledQuotes) {
            for (std::size_t i = 0; i < raw.size(); ++i) {
                unquoted += raw[i];
                if (raw[i] == '"') {
                    ++i;
                }
            }
            raw = unquoted;
        }
        scratch.clear();
        AppendAsUtf8(scratch, raw, m_report.encoding);
        return scratch;
    }

    // True when the record is a header; a header that names some fields but not all is an
    // error of the whole file.
    bool TakeHeader(const Record& record) {
        if (m_options.header == CsvHeader::No || record.problem) {
            return false;
        }
        std::array<int, 6> columns;
        columns.fill(-1);
        bool known = false;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            std::string scratch;
            const int field = FieldOfHeading(Text(record.fields[i], scratch));
            if (field >= 0) {
                known = true;
                if (columns[field] < 0) {
                    columns[field] = static_cast<int>(i);
                }
            }
        }
        if (!known && m_options.header == CsvHeader::Auto) {
            return false;
        }
        m_report.header = true;
        m_expected = record.fieldCount;
        if (!known) {
            if (m_expected < 5) {
                m_report.error = ExchangeText(kShortHeader);
            }
            return true;
        }
        for (int i = 0; i < 5; ++i) {
            if (columns[i] < 0) {
                m_report.error =
                    ExchangeText(QT_TRANSLATE_NOOP(
                                     "exchange", "В строке заголовка нет столбца «%1» (или «%2»)."),
                                 RecordsText(kClientHeadings[i].data()), kFieldNames[i]);
                return true;
            }
        }
        m_columns = columns;
        return true;
    }

    // bytes: the record's own, line end included.
    void AddRecord(const Record& record, std::string_view bytes) {
        if (record.problem) {
            Bad(record.line, ExchangeText(record.problem));
            return;
        }
        // Without a header a sixth field is the БИК.
        const bool withBik = !m_report.header && record.fieldCount == m_expected + 1;
        if (record.fieldCount != m_expected && !withBik) {
            Bad(record.line, FieldCountReason(m_expected, record.fieldCount));
            return;
        }
        ClientEntries2 entries;
        for (int i = 0; i < 6; ++i) {
            const int column = i == kBikField && withBik ? kBikField : m_columns[i];
            if (column < 0) {
                continue;
            }
            const Field& field = record.fields[column];
            if (field.raw.find('\0') != std::string_view::npos) {
                Bad(record.line, ExchangeText(kZeroByte));
                return;
            }
            entries[i] = Text(field, m_scratch[i]);
        }
        if (entries[0].find_first_not_of(' ') == std::string_view::npos) {
            Bad(record.line, ExchangeText(kNoNumber));
            return;
        }
        for (const int text : {1, 2}) {
            if (IsProtectedFormula(entries[text])) {
                entries[text].remove_prefix(1);
            }
        }
        // A refused row of a file said to be UTF-8 that is not is reported as that.
        const auto refusedAs = [&](const EntryRefusal& refusal) -> Message {
            const bool notUtf8 = m_report.encoding == CsvEncoding::Utf8 && !IsUtf8(bytes);
            return notUtf8 ? NotUtf8Reason() : RecordsText(refusal.message);
        };
        if (m_options.format == ClientFormat::Two) {
            if (auto refusal = CheckClientEntries2(entries, m_checked.cells2)) {
                Bad(record.line, refusedAs(*refusal));
                return;
            }
            AddFormat2Row(record.line);
            return;
        }
        CheckEntriesInBoth(entries, m_checked, true);
        if (m_checked.FitsFormat1()) {
            const auto& c = m_checked.cells1;
            m_rows.AppendRow({c[0], c[1], c[2], c[3], c[4]});
            return;
        }
        if (m_checked.misfit) {
            if (!m_report.note && IsLongAccount(entries[3])) {
                m_report.note = ExchangeText(kLongAccountNote);
            }
            ++m_report.format2RowCount;
            Bad(record.line,
                ExchangeText(QT_TRANSLATE_NOOP("exchange", "%1, нужен формат 2"),
                             *m_checked.misfit),
                true);
            return;
        }
        // Format 2 takes what format 1 refuses here only when it writes it differently.
        const auto& one = m_checked.refusal1;
        const auto& two = m_checked.refusal2;
        Bad(record.line, refusedAs(one && two ? RefusalInBoth(*one, *two) : one ? *one : *two));
    }

    // Reads the records from from on in parts side by side, each part starting after a line
    // break and taken as the start of a record. Only when every part met nothing to report and
    // ended where the next one began do the parts hold what reading one record after another
    // would; then their rows are taken and true is returned. Otherwise (a quoted line break at
    // a part's start, a bad row or a warning whose line must be told) nothing is kept.
    bool ReadInParts(std::size_t from) {
        const std::size_t size = m_bytes.size() - from;
        const int parts = static_cast<int>(
            std::min<std::size_t>(size / kBytesPerPart, static_cast<std::size_t>(WorkerCount())));
        if (parts < 2) {
            return false;
        }
        std::vector<std::size_t> starts(static_cast<std::size_t>(parts) + 1, m_bytes.size());
        starts[0] = from;
        for (std::size_t part = 1; part < starts.size() - 1; ++part) {
            const std::size_t near = std::max(from + size * part / parts, starts[part - 1]);
            const std::size_t lineEnd = m_bytes.find('\n', near);
            starts[part] = lineEnd == std::string_view::npos ? m_bytes.size() : lineEnd + 1;
        }
        std::atomic<bool> unusual = false;
        CsvReadOptions options = m_options;
        options.badRow = [&](const CsvBadRow&) { unusual = true; };
        if (m_options.warning) {
            options.warning = [&](const CsvBadRow&) { unusual = true; };
        }
        std::vector<std::unique_ptr<ClientTable>> rows(static_cast<std::size_t>(parts));
        std::vector<CsvReport> reports(static_cast<std::size_t>(parts));
        RunInParallel(parts, [&](int index) {
            const auto part = static_cast<std::size_t>(index);
            rows[part] = std::make_unique<ClientTable>();
            rows[part]->SetFormat(m_options.format);
            Importer reader(m_bytes.substr(starts[part], starts[part + 1] - starts[part]), options,
                            *rows[part], reports[part]);
            reader.TakeSettingsOf(*this);
            RecordReader records(reader.m_bytes, m_report.separator);
            reader.ReadRecords(records, [&](const RecordReader&) { return !unusual; });
        });
        if (unusual) {
            return false;
        }
        std::size_t total = static_cast<std::size_t>(m_rows.GetRowCount());
        for (const auto& part : rows) {
            total += static_cast<std::size_t>(part->GetRowCount());
        }
        m_rows.ReserveRows(total);
        for (std::size_t part = 0; part < rows.size(); ++part) {
            m_report.blankRowCount += reports[part].blankRowCount;
            m_rows.TakeRowsOf(*rows[part]);
            rows[part].reset();
        }
        return true;
    }

    void TakeSettingsOf(const Importer& whole) {
        m_report.encoding = whole.m_report.encoding;
        m_report.separator = whole.m_report.separator;
        m_report.header = whole.m_report.header;
        m_expected = whole.m_expected;
        m_columns = whole.m_columns;
    }

    // Every record from where the reader is, as long as goOn(reader) says so after each row.
    template <typename GoOn> void ReadRecords(RecordReader& reader, GoOn goOn) {
        Record record;
        std::string_view bytes;
        while (NextRecord(reader, record, bytes)) {
            AddRecord(record, bytes);
            if (!goOn(reader)) {
                return;
            }
        }
    }

    // The next record that is not blank, and its bytes, line end included; false at the end.
    bool NextRecord(RecordReader& reader, Record& record, std::string_view& bytes) {
        while (!reader.AtEnd()) {
            const std::size_t start = reader.Position();
            reader.Next(record);
            if (!record.blank || record.problem) {
                bytes = m_bytes.substr(start, reader.Position() - start);
                return true;
            }
            ++m_report.blankRowCount;
        }
        return false;
    }

    void AddFormat2Row(std::uint64_t line) {
        const auto& c = m_checked.cells2;
        if (const auto warning = AccountWarning(c[3], c[5]); warning && m_options.warning) {
            m_options.warning(CsvBadRow{line, *warning});
        }
        m_rows.AppendRow({c[0], c[1], c[2], c[3], c[4], c[5]});
    }

    static bool IsLongAccount(std::string_view text) {
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        if (first == std::string_view::npos || last - first + 1 != 20) {
            return false;
        }
        const std::string_view digits = text.substr(first, 20);
        return std::all_of(digits.begin(), digits.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    }

    void Bad(std::uint64_t line, Message reason, bool needsFormat2 = false) {
        CsvBadRow row{line, std::move(reason), needsFormat2};
        ++m_report.badRowCount;
        if (m_options.badRow) {
            m_options.badRow(row);
        }
        if (m_report.badRows.size() < CsvReport::kKeptBadRows) {
            m_report.badRows.push_back(std::move(row));
        }
    }

    std::string_view m_bytes;
    std::string m_utf8; // UTF-16 input, as UTF-8
    std::optional<Message> m_notUtf8;
    const CsvReadOptions& m_options;
    ClientTable& m_rows;
    CsvReport& m_report;
    std::size_t m_expected = 5;
    std::array<int, 6> m_columns = {0, 1, 2, 3, 4, -1};
    std::array<std::string, 6> m_scratch;
    EntriesInBoth m_checked;
};

} // namespace

CsvReport ReadCsv(std::string_view bytes, const CsvReadOptions& options, ClientTable& goodRows) {
    CsvReport report;
    goodRows.SetFormat(options.format);
    Importer(bytes, options, goodRows, report).Run();
    if (report.error) {
        goodRows.DeleteAllRows();
    }
    return report;
}

Message FieldCountReason(std::size_t expected, std::size_t found) {
    static constexpr PluralText kExpected = {
        "exchange",
        {QT_TRANSLATE_N_NOOP("exchange", "%n поле ожидалось, найдено %1"),
         "%n поля ожидалось, найдено %1", "%n полей ожидалось, найдено %1"}};
    return Message(kExpected, expected, found);
}
