/*
 * Turns the settings and envelope into options of one libcurl handle, runs the transfer on the
 * calling thread and reports the result. libcurl pulls the message through ReadMessage, which
 * walks a Reader over the caller's string. The recipients list, the Reader and the error buffer
 * are used by pointer, so they must outlive the transfer.
 */
#include "services/mail/smtp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace mail {

namespace {

struct Reader {
    const std::string& text;
    size_t at = 0;
};

// libcurl calls this until it returns 0, which marks the end of the message. With 100 bytes left
// and room for 64, the calls give 64, 36 and then 0.
size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* reader = static_cast<Reader*>(user);
    size_t n = std::min(size * count, reader->text.size() - reader->at);
    std::memcpy(buffer, reader->text.data() + reader->at, n);
    reader->at += n;
    return n;
}

}  // namespace

SmtpOutcome Submit(const SmtpSettings& settings, const Envelope& envelope, const std::string& message) {
    // The global setup runs once per process, even when several threads send their first message
    // together.
    static std::once_flag global;
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (!settings.url.starts_with("smtp://")) return {false, "the mail server's address must start with smtp://"};
    CURL* curl = curl_easy_init();
    if (!curl) return {false, "the mail client could not be made"};
    curl_slist* recipients = nullptr;
    for (const std::string& to : envelope.to) recipients = curl_slist_append(recipients, ("<" + to + ">").c_str());
    std::string from = "<" + envelope.from + ">";
    Reader reader{message};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The copy flag makes libcurl take its own copy of the PEM text, so the const_cast leads to no
    // write.
    curl_blob trusted{const_cast<char*>(settings.trustedCertificates.data()), settings.trustedCertificates.size(),
                      CURL_BLOB_COPY};

    bool ok = true;
    // After the first refused option the rest are skipped, and the transfer is not tried with
    // settings half applied.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(curl, option, value) == CURLE_OK; };
    set(CURLOPT_URL, settings.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "smtp");
    set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.trustedCertificates.empty()) set(CURLOPT_CAINFO_BLOB, &trusted);
    set(CURLOPT_USERNAME, settings.user.c_str());
    set(CURLOPT_PASSWORD, settings.password.c_str());
    set(CURLOPT_MAIL_FROM, from.c_str());
    set(CURLOPT_MAIL_RCPT, recipients);
    set(CURLOPT_READFUNCTION, &ReadMessage);
    set(CURLOPT_READDATA, &reader);
    set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeout.count()));
    set(CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    set(CURLOPT_ERRORBUFFER, errorBuffer);

    SmtpOutcome outcome;
    if (!ok) {
        outcome.error = "the mail client refused its settings";
    } else if (CURLcode code = curl_easy_perform(curl); code != CURLE_OK) {
        // The buffer holds the more exact text, but libcurl may leave it empty, so the code's
        // general text stands in.
        outcome.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else {
        outcome.sent = true;
    }
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return outcome;
}

}  // namespace mail
