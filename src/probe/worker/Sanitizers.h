#pragma once

// QUORVANE_WITH_ASAN is 1 in a build with AddressSanitizer, whose shadow memory no address-space
// or data limit can hold.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_WITH_ASAN 1
#endif
#endif
