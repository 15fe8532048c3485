// What a sanitizer build brings with it, for GCC (__SANITIZE_*__) and Clang
// (__has_feature):
//   ZV_ADDRESS_SANITIZER    AddressSanitizer checks the accesses (and
//                           reserves its shadow memory up front);
//   ZV_SANITIZER_ALLOCATOR  the sanitizer's allocator stands in for the C
//                           library's (AddressSanitizer, ThreadSanitizer,
//                           MemorySanitizer).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZV_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
#define ZV_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZV_SANITIZER_ALLOCATOR 1
#endif
#endif
