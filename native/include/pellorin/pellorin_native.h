/*
 * pellorin_native.h - the C interface of the Pellorin sanitizing engine.
 *
 * Usage:
 *
 *   SanitizeRequestFfi req = {0};
 *   req.abiVersion = PELLORIN_ABI_VERSION;
 *   req.text = "Mail me at ann@example.com";
 *   req.scrubPii = 1;
 *   req.tokenizer = 255;              // character estimate
 *   req.piiMask = 0x1FFEFEFF;         // the application's default categories
 *   SanitizeResponseFfi res = sanitize_document(&req);
 *   if (res.status == PELLORIN_STATUS_OK) {
 *     puts(res.markdown);             // "Mail me at [EMAIL_1]"
 *   }
 *   free_string(res.markdown); free_string(res.sourceText);
 *   free_string(res.findingsJson); free_string(res.countsJson);
 *
 * Ownership: the request and every buffer it points to belong to the caller
 * and are only read during the call. The four strings of a successful
 * result belong to the engine until each is passed to free_string(). On any
 * failure all four are NULL and all six counters are 0.
 *
 * Thread safety: every function may be called from any number of threads at
 * once. A call runs wholly on the calling thread; the engine keeps only
 * process-wide caches (compiled patterns, vocabularies) between calls.
 *
 * Nothing is ever thrown across this interface; every failure is a status.
 */
#ifndef PELLORIN_NATIVE_H
#define PELLORIN_NATIVE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PELLORIN_ABI_VERSION 9u

/* Values of SanitizeResponseFfi.status. 9 is never produced. */
enum {
  PELLORIN_STATUS_OK = 0,
  PELLORIN_STATUS_ABI_MISMATCH = 1,
  PELLORIN_STATUS_INVALID_REQUEST = 2,
  PELLORIN_STATUS_UNSUPPORTED_FILE_TYPE = 3,
  PELLORIN_STATUS_FILE_UNREADABLE = 4,
  PELLORIN_STATUS_PARSE_FAILED = 5,
  PELLORIN_STATUS_ENCRYPTED_PDF = 6,
  PELLORIN_STATUS_SCANNED_PDF_NEEDS_OCR = 7,
  PELLORIN_STATUS_TOKENIZER_VOCAB_MISSING = 8,
  PELLORIN_STATUS_INVALID_PII_REGEX = 10,
  /* The document needs more work or output than one call may spend on it
   * (a content stream that inflates without end, forms drawn inside each
   * other, an archive entry named thousands of times): refused rather than
   * read for minutes inside the caller's process. */
  PELLORIN_STATUS_DOCUMENT_TOO_COMPLEX = 11,
  PELLORIN_STATUS_INTERNAL = 99
};

/*
 * Bits of SanitizeRequestFfi.piiMask. Each enables one pattern category;
 * PELLORIN_PII_UK_AND_IL enables UK_NINO and IL_NATIONAL_ID together (each
 * also has a bit of its own). PELLORIN_PII_PARTIAL_MASK enables no category:
 * it masks all but the last four digits of cards, account numbers and SSNs.
 * Bits 29 to 31 are ignored. NAME follows deepScan, CUSTOM the presence of
 * customPiiRegex; neither has a bit.
 */
#define PELLORIN_PII_EMAIL (1u << 0)
#define PELLORIN_PII_PHONE (1u << 1)
#define PELLORIN_PII_CARD (1u << 2)
#define PELLORIN_PII_IP (1u << 3)
#define PELLORIN_PII_IPV6 (1u << 4)
#define PELLORIN_PII_SSN (1u << 5)
#define PELLORIN_PII_IBAN (1u << 6)
#define PELLORIN_PII_SECRET (1u << 7)
#define PELLORIN_PII_UK_AND_IL (1u << 8)
#define PELLORIN_PII_NPI (1u << 9)
#define PELLORIN_PII_DEA (1u << 10)
#define PELLORIN_PII_NDC (1u << 11)
#define PELLORIN_PII_ICD10 (1u << 12)
#define PELLORIN_PII_MRN (1u << 13)
#define PELLORIN_PII_DOCKET (1u << 14)
#define PELLORIN_PII_FIN_ACCOUNT (1u << 15)
#define PELLORIN_PII_PARTIAL_MASK (1u << 16)
#define PELLORIN_PII_UK_NINO (1u << 17)
#define PELLORIN_PII_IL_NATIONAL_ID (1u << 18)
#define PELLORIN_PII_NHS_NUMBER (1u << 19)
#define PELLORIN_PII_CA_SIN (1u << 20)
#define PELLORIN_PII_DE_STEUER_ID (1u << 21)
#define PELLORIN_PII_FR_NIR (1u << 22)
#define PELLORIN_PII_IT_CODICE_FISCALE (1u << 23)
#define PELLORIN_PII_ES_DNI (1u << 24)
#define PELLORIN_PII_JP_MY_NUMBER (1u << 25)
#define PELLORIN_PII_AU_TFN (1u << 26)
#define PELLORIN_PII_NL_BSN (1u << 27)
#define PELLORIN_PII_KR_RRN (1u << 28)

/*
 * One sanitize call's request: 104 bytes, natural C alignment.
 * Lengths are byte lengths; a length of 0 means "up to the first NUL" for
 * text, customPiiRegex and allowlist (but an empty document for bytes).
 * One-byte switches are on when their lowest bit is set; pseudonymize is on
 * only when it equals 1. The byte at 0x31 is reserved: the engine never
 * reads it, so whatever a caller leaves there changes nothing.
 *
 * The result's sourceText is always the document's extracted text; for a
 * text input that is the caller's own text without its NUL characters, a
 * copy as large as the text (the caller frees it like the other strings).
 */
typedef struct SanitizeRequestFfi {
  uint32_t abiVersion;            /* 0x00: must be PELLORIN_ABI_VERSION */
  const char* filePath;           /* 0x08: UTF-8 path; wins over bytes and text */
  const char* text;               /* 0x10: UTF-8 document text */
  uint32_t textLength;            /* 0x18 */
  const uint8_t* bytes;           /* 0x20: raw document bytes; wins over text */
  uint32_t bytesLength;           /* 0x28 */
  uint8_t stripHeadersFooters;    /* 0x2c */
  uint8_t scrubPii;               /* 0x2d */
  uint8_t normalizeLayout;        /* 0x2e */
  uint8_t wrapXml;                /* 0x2f */
  uint8_t tokenizer;              /* 0x30: 0 cl100k, 1 o200k, 2 claude, else estimate */
  uint8_t reserved;               /* 0x31: ignored by the engine */
  const char* customPiiRegex;     /* 0x38: custom rule; NULL = none */
  uint32_t customPiiRegexLength;  /* 0x40 */
  uint8_t autoChunk;              /* 0x44 */
  uint32_t chunkBudget;           /* 0x48: tokens per chunk; 0 acts as 1 */
  const char* allowlist;          /* 0x50: entries separated by "\n"; NULL = empty */
  uint32_t allowlistLength;       /* 0x58 */
  uint32_t pseudonymize;          /* 0x5c: on only when == 1 */
  uint8_t deepScan;               /* 0x60: personal-name recognition */
  uint32_t piiMask;               /* 0x64: category mask, PELLORIN_PII_* bits */
} SanitizeRequestFfi;

/* One sanitize call's result: 64 bytes, returned by value. */
typedef struct SanitizeResponseFfi {
  uint32_t abiVersion;       /* 0x00: always PELLORIN_ABI_VERSION */
  int32_t status;            /* 0x04: PELLORIN_STATUS_* */
  char* markdown;            /* 0x08: sanitized output */
  char* sourceText;          /* 0x10: extracted text before any preparation (a text's own, without NULs) */
  uint32_t originalTokens;   /* 0x18 */
  uint32_t sanitizedTokens;  /* 0x1c */
  uint32_t redactions;       /* 0x20: replaced occurrences */
  uint32_t chunkCount;       /* 0x24: 1 when not chunked */
  uint32_t executionMs;      /* 0x28 */
  uint32_t pageCount;        /* 0x2c */
  char* findingsJson;        /* 0x30 */
  char* countsJson;          /* 0x38 */
} SanitizeResponseFfi;

#if defined(__cplusplus)
#define PELLORIN_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define PELLORIN_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif

PELLORIN_STATIC_ASSERT(sizeof(SanitizeRequestFfi) == 104, "request is 104 bytes");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, abiVersion) == 0x00, "abiVersion");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, filePath) == 0x08, "filePath");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, text) == 0x10, "text");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, textLength) == 0x18, "textLength");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, bytes) == 0x20, "bytes");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, bytesLength) == 0x28, "bytesLength");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, stripHeadersFooters) == 0x2c, "stripHeadersFooters");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, scrubPii) == 0x2d, "scrubPii");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, normalizeLayout) == 0x2e, "normalizeLayout");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, wrapXml) == 0x2f, "wrapXml");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, tokenizer) == 0x30, "tokenizer");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, reserved) == 0x31, "reserved");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, customPiiRegex) == 0x38, "customPiiRegex");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, customPiiRegexLength) == 0x40, "customPiiRegexLength");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, autoChunk) == 0x44, "autoChunk");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, chunkBudget) == 0x48, "chunkBudget");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, allowlist) == 0x50, "allowlist");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, allowlistLength) == 0x58, "allowlistLength");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, pseudonymize) == 0x5c, "pseudonymize");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, deepScan) == 0x60, "deepScan");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeRequestFfi, piiMask) == 0x64, "piiMask");

PELLORIN_STATIC_ASSERT(sizeof(SanitizeResponseFfi) == 64, "result is 64 bytes");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, abiVersion) == 0x00, "abiVersion");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, status) == 0x04, "status");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, markdown) == 0x08, "markdown");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, sourceText) == 0x10, "sourceText");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, originalTokens) == 0x18, "originalTokens");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, sanitizedTokens) == 0x1c, "sanitizedTokens");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, redactions) == 0x20, "redactions");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, chunkCount) == 0x24, "chunkCount");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, executionMs) == 0x28, "executionMs");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, pageCount) == 0x2c, "pageCount");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, findingsJson) == 0x30, "findingsJson");
PELLORIN_STATIC_ASSERT(offsetof(SanitizeResponseFfi, countsJson) == 0x38, "countsJson");

/* Sanitizes one document. `request` may be NULL (status 2). */
SanitizeResponseFfi sanitize_document(const SanitizeRequestFfi* request);

/* Releases one string of a result record; NULL is ignored. Each string is
 * released exactly once. */
void free_string(char* s);

/* Always PELLORIN_ABI_VERSION; compare before the first sanitize call. */
uint32_t pellorin_abi_version(void);

/* 1 when the built-in name-recognition model is loaded and usable, else 0.
 * The first call loads the model (once per process). */
uint32_t pellorin_ml_ner_available(void);

#ifdef __cplusplus
}
#endif

#endif /* PELLORIN_NATIVE_H */
