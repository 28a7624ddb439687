// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

// Why a system call failed, in Russian, in the words both programs print, without a closing full
// stop so that it can end the caller's own sentence ("…: Нет прав доступа."). An error with no
// words of its own here is "Системная ошибка N: " and the system's text, in the user's language
// where the system speaks it.
Message SystemReason(int error);
// The same reason as a sentence of its own: the words above with their full stop; the system's
// text stands as the system gives it.
Message SystemReasonSentence(int error);
