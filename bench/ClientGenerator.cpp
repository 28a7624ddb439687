// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientGenerator.h"

#include "ClientDuplicates.h"
#include "ClientTable.h"
#include "Cp1251.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace {

// splitmix64: tiny, fast, and the same sequence everywhere, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // Each call moves the state on by a fixed odd step, then mixes a copy of it. The state is a
    // plain counter and the output never feeds back into it.
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From 0 to bound - 1.
    std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
    // Both ends are included. high - low + 1 must not wrap to zero, since Below would then divide
    // by zero; the widest range asked for here, 0 to 2147483647, gives 2147483648 and still fits.
    std::uint32_t Between(std::uint32_t low, std::uint32_t high) {
        return low + Below(high - low + 1);
    }
    // Takes one draw whatever the percentage; 0 is never true and 100 always is.
    bool Chance(std::uint32_t percent) { return Below(100) < percent; }

private:
    std::uint64_t m_state;
};

// Both forms are stored because no single ending turns one into the other: Иванович gives
// Ивановна, but Ильич gives Ильинична.
struct Patronym {
    std::string male;
    std::string female;
};

// The word lists in Windows-1251, converted once.
struct Words {
    std::vector<std::string> surnames; // male forms
    std::vector<std::string> maleNames;
    std::vector<std::string> femaleNames;
    std::vector<Patronym> patronyms;
    std::vector<std::string> firms;
    std::vector<std::string> firmForms;
    std::vector<std::string> latinNames;
    std::vector<std::string> cities;
    std::vector<std::string> streets;
};

// A word that cannot be converted becomes an empty string and nothing is reported, so the lists
// below must keep to characters that Windows-1251 has.
std::string ToCp1251(std::string_view utf8) {
    return Utf8ToCp1251(utf8).value_or(std::string());
}

// Keeps the order and the length of the list, so a given draw picks the word at the same place as
// in the source array.
template <std::size_t N>
std::vector<std::string> ToCp1251(const std::array<std::string_view, N>& utf8) {
    std::vector<std::string> out;
    out.reserve(N);
    for (const auto word : utf8) {
        out.push_back(ToCp1251(word));
    }
    return out;
}

const Words& GetWords() {
    // Built on the first call and kept until the program ends, so references to the words stay
    // valid. The order and length of each list decide what a seed produces: adding, removing or
    // moving a word changes the generated clients.
    static const Words words = [] {
        // The endings cover each branch of FemaleSurname that matters here: -ий, those that add а,
        // and those that do not change.
        constexpr std::array<std::string_view, 40> kSurnames = {
            "Иванов",      "Смирнов",    "Кузнецов",       "Попов",    "Васильев",
            "Петров",      "Соколов",    "Михайлов",       "Новиков",  "Фёдоров",
            "Морозов",     "Волков",     "Алексеев",       "Лебедев",  "Семёнов",
            "Егоров",      "Павлов",     "Козлов",         "Степанов", "Николаев",
            "Орлов",       "Андреев",    "Макаров",        "Никитин",  "Захаров",
            "Зайцев",      "Соловьёв",   "Борисов",        "Яковлев",  "Григорьев",
            "Романов",     "Воробьёв",   "Шевченко",       "Черных",   "Белых",
            "Достоевский", "Ковальский", "Преображенский", "Ёлкин",    "Константинопольский"};
        constexpr std::array<std::string_view, 20> kMaleNames = {
            "Александр", "Сергей", "Дмитрий", "Андрей",  "Алексей",    "Максим",  "Евгений",
            "Иван",      "Михаил", "Артём",   "Николай", "Владимир",   "Павел",   "Олег",
            "Юрий",      "Виктор", "Игорь",   "Роман",   "Константин", "Вячеслав"};
        constexpr std::array<std::string_view, 20> kFemaleNames = {
            "Елена",     "Ольга",   "Наталья",   "Татьяна", "Ирина",  "Светлана", "Анна",
            "Мария",     "Юлия",    "Екатерина", "Людмила", "Галина", "Марина",   "Анастасия",
            "Валентина", "Надежда", "Дарья",     "Ксения",  "Любовь", "Евгения"};
        constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kPatronyms = {
            {{"Александрович", "Александровна"},
             {"Сергеевич", "Сергеевна"},
             {"Дмитриевич", "Дмитриевна"},
             {"Андреевич", "Андреевна"},
             {"Алексеевич", "Алексеевна"},
             {"Иванович", "Ивановна"},
             {"Михайлович", "Михайловна"},
             {"Николаевич", "Николаевна"},
             {"Владимирович", "Владимировна"},
             {"Павлович", "Павловна"},
             {"Юрьевич", "Юрьевна"},
             {"Викторович", "Викторовна"},
             {"Петрович", "Петровна"},
             {"Ильич", "Ильинична"},
             {"Константинович", "Константиновна"},
             {"Вячеславович", "Вячеславовна"}}};
        constexpr std::array<std::string_view, 12> kFirms = {
            "Вектор",      "Ромашка",  "Северная звезда",     "Техносервис",
            "Альфа-Строй", "Горизонт", "Уральские самоцветы", "Меридиан",
            "Продторг",    "Восход",   "Сибирь-Лес",          "Радуга"};
        constexpr std::array<std::string_view, 5> kFirmForms = {"ООО", "ЗАО", "ОАО", "ИП", "АО"};
        constexpr std::array<std::string_view, 10> kLatinNames = {
            "Smith John",   "Muller Hans",  "Dupont Marie", "O'Brien Sean", "Rossi Marco",
            "Kowalski Jan", "Schmidt Anna", "Garcia Luis",  "Nowak Ewa",    "Brown Emily"};
        // Short enough that the index, city, street and house always fit the postal field.
        constexpr std::array<std::string_view, 20> kCities = {
            "Москва", "Тверь",  "Омск",   "Казань", "Пермь",   "Уфа",    "Самара",
            "Тула",   "Курск",  "Орёл",   "Сочи",   "Псков",   "Томск",  "Чита",
            "Киров",  "Брянск", "Липецк", "Рязань", "Иркутск", "Вологда"};
        constexpr std::array<std::string_view, 20> kStreets = {
            "Ленина", "Мира",      "Садовая",   "Лесная",  "Школьная", "Гагарина",  "Победы",
            "Арбат",  "Советская", "Кирова",    "Пушкина", "Заречная", "Полевая",   "Новая",
            "Чехова", "Зелёная",   "Береговая", "Луговая", "Мичурина", "Строителей"};

        Words w;
        w.surnames = ToCp1251(kSurnames);
        w.maleNames = ToCp1251(kMaleNames);
        w.femaleNames = ToCp1251(kFemaleNames);
        for (const auto& [male, female] : kPatronyms) {
            w.patronyms.push_back({ToCp1251(male), ToCp1251(female)});
        }
        w.firms = ToCp1251(kFirms);
        w.firmForms = ToCp1251(kFirmForms);
        w.latinNames = ToCp1251(kLatinNames);
        w.cities = ToCp1251(kCities);
        w.streets = ToCp1251(kStreets);
        return w;
    }();
    return words;
}

// Takes exactly one draw. The list must not be empty, as its size is the divisor in Below, and the
// reference returned lives only as long as the list.
template <class T> const T& Pick(Random& random, const std::vector<T>& list) {
    return list[random.Below(static_cast<std::uint32_t>(list.size()))];
}

// The length is compared first because the subtraction would wrap round for a text shorter than
// the tail.
bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Иванов -> Иванова, Достоевский -> Достоевская, Шевченко and Черных stay as they are.
std::string FemaleSurname(const std::string& male) {
    // The endings are converted too, so that they are compared with the surname byte for byte in
    // the same encoding.
    static const std::string kIy = ToCp1251("ий");
    static const std::string kAya = ToCp1251("ая");
    static const std::string kA = ToCp1251("а");
    // ё has a byte of its own in Windows-1251, so Соловьёв would not match the ending ев.
    static const std::array<std::string, 5> kAddA = {ToCp1251("ов"), ToCp1251("ев"), ToCp1251("ёв"),
                                                     ToCp1251("ин"), ToCp1251("ын")};
    if (EndsWith(male, kIy)) {
        // Достоевский loses its last two bytes, one per letter, and gains ая.
        return male.substr(0, male.size() - kIy.size()) + kAya;
    }
    for (const auto& tail : kAddA) {
        if (EndsWith(male, tail)) {
            return male + kA;
        }
    }
    return male;
}

std::string FullName(Random& random, const Words& w) {
    // One draw splits the names: 0-7 a firm, 8-10 a Latin name, 11-24 a surname with initials,
    // 25-99 a full name. That makes 8, 3, 14 and 75 percent.
    const std::uint32_t kind = random.Below(100);
    // One draw per statement: the operands of + may be evaluated in any order.
    if (kind < 8) {
        const std::string& form = Pick(random, w.firmForms);
        // The quotation marks also tell TypedAgain that the name is a firm and has no initials to
        // shorten.
        return form + " \"" + Pick(random, w.firms) + "\"";
    }
    if (kind < 11) {
        return Pick(random, w.latinNames);
    }
    const bool female = random.Chance(50);
    const std::string& surnameBase = Pick(random, w.surnames);
    const std::string surname = female ? FemaleSurname(surnameBase) : surnameBase;
    const std::string& name = Pick(random, female ? w.femaleNames : w.maleNames);
    const Patronym& patronym = Pick(random, w.patronyms);
    const std::string& middle = female ? patronym.female : patronym.male;
    if (kind < 25) {
        // One byte is one letter in Windows-1251, so substr(0, 1) yields a whole initial, as in
        // Иванов С. П.
        return surname + " " + name.substr(0, 1) + ". " + middle.substr(0, 1) + ".";
    }
    return surname + " " + name + " " + middle;
}

std::string PostalDetails(Random& random, const Words& w) {
    // In bytes, which are also characters in Windows-1251. The longest city (7) and street (10)
    // with a three-digit house give 6+2+7+2+10+1+3 = 31, just at the limit. Nothing checks the
    // text without the flat, so a longer city or street would overrun it.
    constexpr std::size_t kLimit = 31;
    const std::string zip = std::to_string(random.Between(101000, 694999));
    const std::string& city = Pick(random, w.cities);
    const std::string& street = Pick(random, w.streets);
    const std::string house = std::to_string(random.Between(1, 199));
    // Drawn even if it is then left out, so that an address always uses five draws.
    const std::string flat = std::to_string(random.Between(1, 350));
    std::string postal = zip + ", " + city + ", " + street + " " + house;
    // The 1 is for the hyphen. A text of 26 with flat 350 comes to 30 and keeps it; a text of 31
    // has no room for any flat.
    if (postal.size() + 1 + flat.size() <= kLimit) {
        postal.append(1, '-').append(flat);
    }
    return postal;
}

} // namespace

// Rows are made strictly one after another from a single random stream, with nothing drawn that
// depends on count. This is what makes a shorter run the beginning of a longer one.
void AppendGeneratedClients(ClientTable& table, int count, std::uint64_t seed) {
    const Words& w = GetWords();
    Random random(seed);
    ClientTable::Batch batch(table);
    table.ReserveRows(static_cast<std::size_t>(table.GetRowCount()) + count);
    for (int i = 0; i < count; ++i) {
        // The draws stand in separate statements in a fixed order; moving one changes every client
        // made after it. The cells are number, name, postal details, account and year, columns 0
        // to 4, which PlantDuplicates relies on.
        const std::string number = std::to_string(random.Between(1, 9999999));
        const std::string name = FullName(random, w);
        const std::string postal = PostalDetails(random, w);
        const std::string account = std::to_string(random.Between(0, 2147483647));
        const std::string year = std::to_string(random.Between(1991, 2024));
        table.AppendRow({number, name, postal, account, year});
    }
}

namespace {

// A Cyrillic letter of Windows-1251, small or capital.
bool IsCyrillic(char c) {
    // The cast matters because plain char may be signed, which would make these bytes negative. Ё
    // and ё lie at 0xA8 and 0xB8, below this range, so the functions below do not count them as
    // letters to change.
    return static_cast<unsigned char>(c) >= 0xC0;
}

// The name written as a person might type it again: every letter's case flipped now and then,
// the words turned round, spaces doubled and commas between the words.
std::string RewrittenName(Random& random, const std::string& name) {
    // Starts with one empty word, so back() is valid from the first character and an empty name
    // still leaves something to rotate.
    std::vector<std::string> words(1);
    for (const char c : name) {
        if (c == ' ') {
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    // The first word goes to the end: Иванов Иван Петрович becomes Иван Петрович Иванов. A single
    // word stays put.
    std::rotate(words.begin(), words.begin() + 1, words.end());
    std::string out;
    for (const std::string& word : words) {
        out += out.empty() ? "" : (random.Chance(50) ? ",  " : "  ");
        for (const char c : word) {
            const auto byte = static_cast<unsigned char>(c);
            // The chance is drawn first, so each character costs one draw whether or not it is a
            // letter. std::isalpha needs the unsigned value.
            const bool flip = random.Chance(30) && (IsCyrillic(c) || std::isalpha(byte));
            // Capital and small letters differ only in bit 0x20, both in ASCII and in the range
            // IsCyrillic accepts: А is 0xC0, а is 0xE0.
            out += flip ? static_cast<char>(byte ^ 0x20) : c;
        }
    }
    // The separators make the text longer than the name it came from, hence the cut, in bytes.
    return out.substr(0, 99);
}

// The name with one edit at a Cyrillic letter (kind 0 inserts, 1 drops, 2 replaces, 3 swaps with
// the next one), or (kind 4) a surname with its initials; as it was where none applies.
std::string TypedAgain(Random& random, const std::string& name, int kind) {
    std::vector<std::size_t> letters;
    // Collects places whose letter has another Cyrillic letter right before it, so an edit never
    // falls on the first letter of a word. Writing i + 1 < size() keeps an empty name from
    // wrapping the bound.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (IsCyrillic(name[i]) && IsCyrillic(name[i + 1])) {
            letters.push_back(i + 1);
        }
    }
    const std::size_t space = name.find(' ');
    // A firm, or a name without a space, falls through with kind 4 and gets the insertion instead,
    // since 4 % 4 is 0.
    if (kind == 4 && space != std::string::npos && name.find('"') == std::string::npos) {
        std::string initials = name.substr(0, space);
        // Each space yields the letter after it: Новиков Павел Олегович becomes Новиков П. О. A
        // name that already has initials comes out the same.
        for (std::size_t at = space; at != std::string::npos; at = name.find(' ', at + 1)) {
            initials.append(" ").append(1, name[at + 1]).append(".");
        }
        return initials;
    }
    // Names in Latin letters end here unchanged, without a draw.
    if (letters.empty()) {
        return name;
    }
    const std::size_t at = letters[random.Below(static_cast<std::uint32_t>(letters.size()))];
    std::string typed = name;
    // Another small letter than the one there.
    const auto letter = static_cast<unsigned char>(name[at]);
    // Adds 1 to 31 modulo 32, so the result can't be the letter itself or its small form. For а
    // (0xE0) a draw of 0 gives б (0xE1) and 30 gives я (0xFF). The draw is taken for dropping and
    // swapping too.
    const auto other = static_cast<char>(0xE0 + (letter + 1 + random.Below(31)) % 32);
    switch (kind % 4) {
    case 0:
        typed.insert(at, 1, other);
        break;
    case 1:
        typed.erase(at, 1);
        break;
    case 2:
        typed[at] = other;
        break;
    default:
        // Swaps with the letter before; the search above made sure that at - 1 exists and is in
        // the same word.
        std::swap(typed[at - 1], typed[at]);
        break;
    }
    return typed.substr(0, 99);
}

} // namespace

PlantedDuplicates PlantDuplicates(ClientTable& table, int perKind, std::uint64_t seed) {
    const Words& w = GetWords();
    Random random(seed);
    PlantedDuplicates planted;
    // Taken before anything is added, so originals come only from the rows already there and no
    // repeat is made of a repeat. One original may be picked several times.
    const auto original = static_cast<std::uint32_t>(table.GetRowCount());
    // The kinds take turns, which gives perKind of each. An empty table plants nothing, and Below
    // is never asked for a bound of zero.
    for (int i = 0; i < perKind * 4 && original > 0; ++i) {
        const int of = static_cast<int>(random.Below(original));
        const int kind = i % 4;
        // A whole new client is made first, then the shared cells are overwritten. Items in braces
        // are evaluated left to right, so the order of these draws is fixed.
        std::array<std::string, ClientTable::kCellCount> cells = {
            std::to_string(random.Between(1, 9999999)), FullName(random, w),
            PostalDetails(random, w), std::to_string(random.Between(1, 2147483647)),
            std::to_string(random.Between(1991, 2024))};
        PlantedDuplicates::Pairs* pairs = &planted.similar;
        if (kind == 0) {
            cells[0] = table.GetCellText(of, 0);
            pairs = &planted.number;
        } else if (kind == 1) {
            cells[1] = RewrittenName(random, table.GetCellText(of, 1));
            pairs = &planted.name;
        } else if (kind == 2) {
            cells[3] = table.GetCellText(of, 3);
            pairs = &planted.account;
        } else {
            // i / 4 is the round. Round 0 inserts a letter and shares the postal details, round 1
            // drops one and shares the account, round 4 uses initials with the postal details.
            // Five edits against two shared cells take ten rounds to meet in every combination.
            cells[1] = TypedAgain(random, table.GetCellText(of, 1), i / 4 % 5);
            cells[i / 4 % 2 == 0 ? 2 : 3] = table.GetCellText(of, i / 4 % 2 == 0 ? 2 : 3);
        }
        // Must come before AppendRow: the row count is the index the new row is about to get.
        pairs->emplace_back(of, table.GetRowCount());
        table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return planted;
}

int PairsFound(const DuplicateGroups& groups, const PlantedDuplicates::Pairs& pairs, int rows) {
    // Indexed by row, -1 meaning in no group. rows must be greater than any row number in the
    // groups or the pairs, as neither is checked.
    std::vector<int> groupOf(static_cast<std::size_t>(rows), -1);
    for (int group = 0; group < groups.GroupCount(); ++group) {
        for (const int row : groups.Group(group)) {
            groupOf[static_cast<std::size_t>(row)] = group;
        }
    }
    return static_cast<int>(std::count_if(pairs.begin(), pairs.end(), [&](const auto& pair) {
        const int group = groupOf[static_cast<std::size_t>(pair.first)];
        // Without the test for >= 0, two rows that are in no group would match as -1 and count as
        // found.
        return group >= 0 && group == groupOf[static_cast<std::size_t>(pair.second)];
    }));
}

bool WriteClientsTsv(const ClientTable& table, std::FILE* out) {
    const int count = table.GetRowCount();
    std::string line;
    for (int row = 0; row < count; ++row) {
        // The buffer is reused, so its memory is not allocated afresh for each row.
        line.clear();
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            line += Cp1251ToUtf8(table.CellView(row, column));
            line += column + 1 < ClientTable::kCellCount ? '\t' : '\n';
        }
        // Stops at the first short write; the rows written before it stay in the output.
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) {
            return false;
        }
    }
    // Writes may still sit in the stream's buffer, so a full disk can show up only here. The
    // stream is left open for the caller to close.
    return std::fflush(out) == 0;
}
