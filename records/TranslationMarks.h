// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks a text for lupdate, which collects it into the translation files; the text stays as it
// is here and is translated where a program shows it. Defined as Qt defines it, so that code
// seeing both headers gets one meaning whichever comes first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
// The same for a text with a count (%n), which a translation gives in several plural forms.
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x
#endif
