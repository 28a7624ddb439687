#include "ClientCount.h"

#include "RussianPlural.h"

#include <cstdlib>

namespace {

std::string Counted(long long count, const PluralForms& forms) {
    return std::to_string(count) + ' ' +
           std::string(PluralForm(static_cast<std::uint64_t>(std::llabs(count)), forms));
}

} // namespace

std::string ClientCount(long long count) {
    return Counted(count, {"клиент", "клиента", "клиентов"});
}

std::string ClientCountGenitive(long long count) {
    return Counted(count, {"клиента", "клиентов", "клиентов"});
}
