// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sanitizer runtime's options, built into every program of a sanitized build so that they hold
// however the program is started; ASAN_OPTIONS still overrides each of them.
//
// intercept_tls_get_addr=0: up to GCC 13 and LLVM 16, the runtime's __tls_get_addr interceptor
// takes a dynamic TLS block (the thread-locals of a library that a plugin brings) that starts 16
// bytes into a page for one laid out as older glibc did, with its bounds in the 16 bytes before it,
// and reads the allocator's chunk header there as those bounds. LeakSanitizer then scans that
// made-up range at exit and its tracer dies ("Tracer caught signal 11"), only because of where
// malloc happened to put the block. Without the interceptor, LeakSanitizer leaves dynamic TLS out
// of the places it looks for pointers, which can only add a leak report, never hide one.

// The runtime looks these hooks up by their reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" const char *__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// LeakSanitizer's suppressions, added to any that LSAN_OPTIONS names.
//
// QGenericUnixServices: Qt 6.8's xcb platform services (not yet Qt 6.4's) ask the desktop portal
// for its version over the session bus when they start. Where there is no session bus, that call
// fails at once and Qt never frees what it made for it: a program that then quits normally reports
// a slot made in that constructor, with a QObject's data and two blocks of its connection, as
// leaked (344 bytes in 4 allocations with Qt 6.8.2), and exits with status 1. Only that slot is
// suppressed; LeakSanitizer then counts what it holds as reachable, and reports everything else.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:QGenericUnixServices::QGenericUnixServices\n";
}
// NOLINTEND(bugprone-reserved-identifier)
