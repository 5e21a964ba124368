/* A libcurl that refuses one option, CURLOPT_MAXFILESIZE_LARGE, and passes
   everything else on to the system's libcurl: what an older or a cut-down
   library does to a downloader that relies on that option. */
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <stdarg.h>

/* Looks name up in the system's libcurl, which is opened on the first call and kept in a static
   handle; if the library cannot be opened, every lookup returns null. */
static void *real(const char *name) {
    static void *library;
    if (!library)
        library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, name) : 0;
}

CURLcode curl_global_init(long flags) {
    return ((CURLcode(*)(long))real("curl_global_init"))(flags);
}

CURL *curl_easy_init(void) {
    return ((CURL * (*)(void)) real("curl_easy_init"))();
}

/* Refuses only CURLOPT_MAXFILESIZE_LARGE and forwards every other option. libcurl numbers options
   as a type base plus an index, so the range an option falls in gives the type of its variadic
   argument: below CURLOPTTYPE_OBJECTPOINT it is a long, then pointers up to CURLOPTTYPE_OFF_T,
   then curl_off_t up to CURLOPTTYPE_BLOB, and pointers after that. Reading it with the wrong type
   would pass the wrong value on. */
CURLcode curl_easy_setopt(CURL *curl, CURLoption option, ...) {
    va_list args;
    va_start(args, option);
    CURLcode (*set)(CURL *, CURLoption, ...) =
        (CURLcode(*)(CURL *, CURLoption, ...))real("curl_easy_setopt");
    CURLcode result = CURLE_UNKNOWN_OPTION;
    if (option == CURLOPT_MAXFILESIZE_LARGE)
        result = CURLE_UNKNOWN_OPTION;
    else if (option < CURLOPTTYPE_OBJECTPOINT)
        result = set(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_OFF_T)
        result = set(curl, option, va_arg(args, void *));
    else if (option < CURLOPTTYPE_BLOB)
        result = set(curl, option, va_arg(args, curl_off_t));
    else
        result = set(curl, option, va_arg(args, void *));
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL *curl) {
    return ((CURLcode(*)(CURL *))real("curl_easy_perform"))(curl);
}

/* curl_easy_getinfo takes exactly one pointer for its answer, so only that one argument is read
   and handed on. */
CURLcode curl_easy_getinfo(CURL *curl, CURLINFO info, ...) {
    va_list args;
    va_start(args, info);
    void *out = va_arg(args, void *);
    va_end(args);
    return ((CURLcode(*)(CURL *, CURLINFO, ...))real("curl_easy_getinfo"))(curl, info, out);
}

void curl_easy_cleanup(CURL *curl) {
    ((void (*)(CURL *))real("curl_easy_cleanup"))(curl);
}
