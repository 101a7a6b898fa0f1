/* The C entry of the recognition engine module (libpellorin_ocr_engine.so).
 * The host loads the module only when the first recognition starts, so
 * that the program starts without the recognition libraries.
 *
 * pellorin_ocr_recognize: the text of the image or PDF at `path` (see
 * document_recognizer.h), in the `language_count` codes of `languages`.
 * `cancel`, when not null, is read (atomically) while the call runs;
 * non-zero stops it.
 * Returns a UTF-8 text that the caller releases with pellorin_ocr_free_text;
 * never null (a failure is the empty text) unless memory ran out. Nothing
 * throws across this interface. Thread-safe. */
#ifndef PELLORIN_OCR_ENGINE_MODULE_H
#define PELLORIN_OCR_ENGINE_MODULE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PELLORIN_OCR_ENGINE_ABI 1

int pellorin_ocr_engine_abi(void);
char* pellorin_ocr_recognize(const char* path, int is_pdf, const char* const* languages, size_t language_count,
                             const int* cancel);
void pellorin_ocr_free_text(char* text);

#ifdef __cplusplus
}
#endif

#endif
