#include "ClientCount.h"

namespace {

enum class Form { One, Few, Many };

Form FormOf(long long count) {
    const long long n = count < 0 ? -count : count;
    if (n % 100 >= 11 && n % 100 <= 14) {
        return Form::Many;
    }
    switch (n % 10) {
    case 1:
        return Form::One;
    case 2:
    case 3:
    case 4:
        return Form::Few;
    default:
        return Form::Many;
    }
}

} // namespace

std::string ClientCount(long long count) {
    static constexpr const char* kForms[] = {" клиент", " клиента", " клиентов"};
    return std::to_string(count) + kForms[static_cast<int>(FormOf(count))];
}

std::string ClientCountGenitive(long long count) {
    return std::to_string(count) + (FormOf(count) == Form::One ? " клиента" : " клиентов");
}
