// SPDX-License-Identifier: GPL-3.0-or-later
#include "Requisites.h"

#include "ClientRecord.h"
#include "Cp1251.h"
#include "RussianPlural.h"

#include <algorithm>
#include <charconv>
#include <climits>

// Turns the typed fields of a client row into the stored form of format 2, or into the refusal to
// show, and judges whether the result also fits format 1. A whole row passes through
// CheckEntriesInBoth, which tries format 1 first and then CheckClientEntries2, where each column
// has its own check writing its own cell. The checks share the small text helpers above them and
// keep no state between calls. Stored dates are validated and turned into sort keys separately
// from entry, as is the control key that ties an account to its БИК, which yields only a warning.
const char kDateRefusal[] = QT_TRANSLATE_NOOP(
    "records", "Дата заключения договора должна быть годом (2016) или датой (05.06.2016).");

namespace {

constexpr char kNbsp[] = "\xC2\xA0"; // U+00A0 in UTF-8

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for an empty text too, so callers that need at least one digit must test the size
// themselves.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// The length of the blank at the start of text: a space, a tab or a no-break space; 0 for none.
std::size_t BlankAt(std::string_view text) {
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) {
        return 1;
    }
    // Both bytes must match, since 0xC2 also starts other characters. As a lead byte it never
    // occurs inside another UTF-8 character, so scanning byte by byte cannot split one.
    return text.starts_with(kNbsp) ? 2 : 0;
}

// The text with every blank taken out.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        if (const std::size_t blank = BlankAt(text)) {
            text.remove_prefix(blank);
        } else {
            out += text[0];
            text.remove_prefix(1);
        }
    }
    return out;
}

// Returns a view into the caller's text, which must outlive it.
std::string_view TrimBlanks(std::string_view text) {
    while (const std::size_t blank = BlankAt(text)) {
        text.remove_prefix(blank);
    }
    while (!text.empty()) {
        if (text.back() == ' ' || text.back() == '\t') {
            // The whole pair is compared because 0xA0 alone also ends other letters: "Р" is D0 A0,
            // and cutting its last byte would break it.
            text.remove_suffix(1);
        } else if (text.ends_with(kNbsp)) {
            text.remove_suffix(2);
        } else {
            break;
        }
    }
    return text;
}

// Empty digits leave the 0 set here, which DateKey relies on for an empty cell. Callers pass at
// most four digits, so the number cannot overflow an int.
int Value(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month is checked before it indexes kDays. February gains its day only in a leap year:
// 29.02.2000 is real, 29.02.1900 is not.
bool IsRealDay(int day, int month, int year) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <= kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Accepts 1 to 9999; "0" and "0016" fail on the leading zero. Both typed entries and stored cells
// are tested by it.
bool IsYear(std::string_view text) {
    return !text.empty() && text.size() <= 4 && text[0] != '0' && AllDigits(text);
}

// Splits text at separator into exactly three parts.
bool SplitThree(std::string_view text, char separator, std::array<std::string_view, 3>& parts) {
    for (std::size_t i = 0; i < 2; ++i) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) {
            return false;
        }
        parts[i] = text.substr(0, at);
        text.remove_prefix(at + 1);
    }
    parts[2] = text;
    return text.find(separator) == std::string_view::npos;
}

// Needs a day and month below 100 and a year of exactly four characters, or the fixed places
// shift. For 5, 6 and "2016" it gives "05.06.2016".
std::string ShownDate(int day, int month, std::string_view year) {
    std::string shown(10, '0');
    shown[0] = static_cast<char>('0' + day / 10);
    shown[1] = static_cast<char>('0' + day % 10);
    shown[2] = '.';
    shown[3] = static_cast<char>('0' + month / 10);
    shown[4] = static_cast<char>('0' + month % 10);
    shown[5] = '.';
    shown.replace(6, 4, year);
    return shown;
}

// A date entry's day, month and four-digit year, in either written form.
bool ParseDate(std::string_view text, int& day, int& month, std::string_view& year) {
    std::array<std::string_view, 3> parts;
    const auto digits = [](std::string_view part, std::size_t least, std::size_t most) {
        return part.size() >= least && part.size() <= most && AllDigits(part);
    };
    if (SplitThree(text, '.', parts) && digits(parts[0], 1, 2) && digits(parts[1], 1, 2) &&
        digits(parts[2], 4, 4)) {
        day = Value(parts[0]);
        month = Value(parts[1]);
        // The year stays a view into text, not a number, so that ShownDate can copy its four
        // digits with any leading zeros.
        year = parts[2];
    } else if (SplitThree(text, '-', parts) && digits(parts[0], 4, 4) && digits(parts[1], 2, 2) &&
               digits(parts[2], 2, 2)) {
        year = parts[0];
        month = Value(parts[1]);
        day = Value(parts[2]);
    } else {
        return false;
    }
    // The outputs are already set when this fails, as for 31.02.2016, so they count only after a
    // true result. Year 0000 is refused here as well.
    return IsRealDay(day, month, Value(year));
}

// The last digit of the product of each digit and its weight 7, 1, 3, 7, 1, 3, …, added up.
int ControlSum(std::string_view digits) {
    constexpr int kWeights[] = {7, 1, 3};
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Each product is cut to its last digit before it is added, but the sum is not: "123"
        // gives 7 + 2 + 9 = 18. The characters must already be known to be digits.
        sum += (digits[i] - '0') * kWeights[i % 3] % 10;
    }
    return sum;
}

// QT_TRANSLATE_NOOP only marks a text for translation and leaves the literal as it is, so refusals
// are plain pointers to static text that nobody frees.
const char kNameTooLong[] = QT_TRANSLATE_NOOP("records", "ФИО не может быть длиннее 255 знаков.");
const char kNameNotEncodable[] =
    QT_TRANSLATE_NOOP("records", "ФИО содержит знаки, которых нет в кодировке файла клиентов.");
const char kPostalTooLong[] =
    QT_TRANSLATE_NOOP("records", "Почтовые реквизиты не могут быть длиннее 255 знаков.");
const char kPostalNotEncodable[] = QT_TRANSLATE_NOOP(
    "records", "Почтовые реквизиты содержат знаки, которых нет в кодировке файла клиентов.");
const char kNumberRefusal[] =
    QT_TRANSLATE_NOOP("records", "Номер клиента должен быть целым числом от 0 до 2147483647.");

const char* CheckLongText(std::string_view typed, std::string& cell, const char* tooLong,
                          const char* notEncodable) {
    if (!Utf8ToCp1251(typed, cell)) {
        return notEncodable;
    }
    // The length is measured after conversion: a Cyrillic letter takes two bytes in UTF-8 but one
    // in Windows-1251, so the limit counts characters. An overlong text is still left in cell.
    return cell.size() > kLongTextLimit ? tooLong : nullptr;
}

} // namespace

// The cell is overwritten even when the entry is refused. Staying text, the account keeps its
// leading zeros and can exceed the range of an int.
const char* CheckAccountEntry(std::string_view typed, std::string& cell) {
    cell = WithoutBlanks(typed);
    return cell.size() <= 20 && AllDigits(cell)
               ? nullptr
               : QT_TRANSLATE_NOOP("records",
                                   "Расчётный счёт должен состоять из цифр, не больше 20 "
                                   "(пробелы между ними можно).");
}

const char* CheckBikEntry(std::string_view typed, std::string& cell) {
    cell = WithoutBlanks(typed);
    return cell.empty() || (cell.size() == 9 && AllDigits(cell))
               ? nullptr
               : QT_TRANSLATE_NOOP("records", "БИК должен состоять из 9 цифр.");
}

// A refused entry leaves cell untouched, so a caller that reuses it must look at the result first.
const char* CheckDateEntry(std::string_view typed, std::string& cell) {
    const std::string_view text = TrimBlanks(typed);
    if (text.empty() || IsYear(text)) {
        cell.assign(text);
        return nullptr;
    }
    int day = 0;
    int month = 0;
    std::string_view year;
    if (!ParseDate(text, day, month, year)) {
        return kDateRefusal;
    }
    // Both written forms end up alike: "5.6.2016" and "2016-06-05" are stored as "05.06.2016".
    cell = ShownDate(day, month, year);
    return nullptr;
}

std::optional<EntryRefusal> CheckClientEntries2(const ClientEntries2& entries,
                                                ClientCells2& cells) {
    const auto value = ParseEntryNumber(entries[0]);
    if (!value) {
        return EntryRefusal{IDC_CLIENT_NUMBER, kNumberRefusal};
    }
    NumberBuffer buffer;
    cells[0].assign(FormatNumber(*value, buffer));
    // Building the array runs all five checks, and the loop then reports the first refusal in
    // column order. Cells after a refused one may therefore be filled too.
    const std::array<std::pair<int, const char*>, 5> checks = {{
        {IDC_CLIENT_NAME, CheckLongText(entries[1], cells[1], kNameTooLong, kNameNotEncodable)},
        {IDC_CLIENT_POSTAL,
         CheckLongText(entries[2], cells[2], kPostalTooLong, kPostalNotEncodable)},
        {IDC_CLIENT_ACCOUNT, CheckAccountEntry(entries[3], cells[3])},
        {IDC_CLIENT_DATE, CheckDateEntry(entries[4], cells[4])},
        {IDC_CLIENT_BIK, CheckBikEntry(entries[5], cells[5])},
    }};
    for (const auto& [field, refusal] : checks) {
        if (refusal != nullptr) {
            return EntryRefusal{field, refusal};
        }
    }
    return std::nullopt;
}

void CheckEntriesInBoth(const ClientEntries2& entries, EntriesInBoth& checked, bool whenNeeded) {
    checked.refusal1 = CheckClientEntries(
        {entries[0], entries[1], entries[2], entries[3], entries[4]}, checked.cells1);
    checked.misfit.reset();
    checked.refusal2.reset();
    // The БИК check runs here also for its effect on cells2[5], which FitsFormat1 reads. When this
    // returns early, the other cells of cells2 are not written and may hold an earlier row.
    if (whenNeeded && !checked.refusal1 &&
        CheckBikEntry(entries[5], checked.cells2[5]) == nullptr && checked.cells2[5].empty()) {
        return;
    }
    checked.refusal2 = CheckClientEntries2(entries, checked.cells2);
    // The reason is sought only once format 2 has accepted the row, when all of cells2 is filled.
    if (!checked.refusal2 && !checked.FitsFormat1()) {
        ClientTable::Cells cells;
        std::copy(checked.cells2.begin(), checked.cells2.end(), cells.begin());
        checked.misfit = Format1Misfit(cells);
    }
}

// Returns one of its arguments by reference, so both must outlive the use of the result.
const EntryRefusal& RefusalInBoth(const EntryRefusal& format1, const EntryRefusal& format2) {
    return format1.field == format2.field ? format1 : format2;
}

// The two sums must add up to a multiple of 10: for a client's account and a БИК ending in 123 the
// prefix gives 18, so the account's own sum must end in 2.
bool ControlKeyMatches(std::string_view account, std::string_view bik) {
    if (account.size() != 20 || bik.size() != 9 || !AllDigits(account) || !AllDigits(bik)) {
        return false;
    }
    // A bank's correspondent account is keyed with "0" and the БИК's fifth and sixth digits, a
    // client's account with the БИК's last three.
    const int prefix = account.starts_with("30101")
                           ? ControlSum(std::string("0") + std::string(bik.substr(4, 2)))
                           : ControlSum(bik.substr(6, 3));
    // The account's digits take the weights from the fourth position of the 23 on, which is
    // where the three-digit cycle starts again.
    return (prefix + ControlSum(account)) % 10 == 0;
}

std::optional<Message> AccountWarning(std::string_view account, std::string_view bik) {
    if (account.empty()) {
        return std::nullopt;
    }
    // Length goes first, because ControlKeyMatches is false for a wrong length too and the warning
    // would then blame the key. Without a БИК the key is not checked.
    if (account.size() != 20) {
        static constexpr PluralText kDigits = {
            "records",
            {QT_TRANSLATE_N_NOOP("records", "В расчётном счёте %n цифра, а не 20."),
             "В расчётном счёте %n цифры, а не 20.", "В расчётном счёте %n цифр, а не 20."}};
        return Message(kDigits, account.size());
    }
    if (!bik.empty() && !ControlKeyMatches(account, bik)) {
        return RecordsText(
            QT_TRANSLATE_NOOP("records", "Контрольный ключ расчётного счёта не сходится с БИК %1."),
            bik);
    }
    return std::nullopt;
}

bool IsStoredDate(std::string_view cell) {
    if (cell.size() != 10) {
        return cell.empty() || IsYear(cell);
    }
    // Every load looks at every date: the fixed places are read straight.
    const auto digit = [&](std::size_t at) { return cell[at] - '0'; };
    // Ten characters are certain here, so the indexes are in range; the digits must be proven
    // before IsRealDay gets numbers made from them.
    for (const std::size_t at : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!IsDigit(cell[at])) {
            return false;
        }
    }
    return cell[2] == '.' && cell[5] == '.' &&
           IsRealDay(digit(0) * 10 + digit(1), digit(3) * 10 + digit(4),
                     digit(6) * 1000 + digit(7) * 100 + digit(8) * 10 + digit(9));
}

// Expects a cell that IsStoredDate accepts. "05.06.2016" gives 20160605 and "2016" gives 20160000,
// below any date of that year.
std::uint32_t DateKey(std::string_view cell) {
    if (cell.size() == 10) {
        return static_cast<std::uint32_t>(Value(cell.substr(6, 4)) * 10000 +
                                          Value(cell.substr(3, 2)) * 100 +
                                          Value(cell.substr(0, 2)));
    }
    return static_cast<std::uint32_t>(Value(cell) * 10000);
}

std::optional<Message> Format1Misfit(const ClientTable::Cells& cells) {
    if (cells[1].size() > ClientRecord::kNameSize - 1) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "ФИО длиннее 99 знаков"));
    }
    if (cells[2].size() > ClientRecord::kPostalSize - 1) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "почтовые реквизиты длиннее 31 знака"));
    }
    const std::string_view account = cells[3];
    // A lone "0" passes. With leading zeros ruled out here, the length test below can rank the
    // numbers.
    if (account.size() > 1 && account[0] == '0') {
        return RecordsText(QT_TRANSLATE_NOOP("records", "расчётный счёт начинается с нуля"));
    }
    // Texts of equal length compare as their numbers do, so "2147483648" is refused without a
    // conversion that could overflow.
    if (account.size() > 10 || (account.size() == 10 && account > "2147483647")) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "расчётный счёт больше 2147483647"));
    }
    // A stored date is empty, a year of up to four digits or ten characters long, so the length
    // alone tells a full date.
    if (cells[4].size() > 4) {
        return RecordsText(
            QT_TRANSLATE_NOOP("records", "дата заключения договора с днём и месяцем"));
    }
    if (!cells[5].empty()) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "указан БИК"));
    }
    return std::nullopt;
}
