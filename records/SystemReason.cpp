#include "SystemReason.h"

#include <cstring>

std::string SystemReason(int error) {
    return std::strerror(error);
}
