// Private to platform_crypto: the OpenSSL algorithm objects, fetched once per process and
// shared by every thread (fetched algorithms are immutable, so sharing them needs no lock).
//
// AES and MD5 come from the default library context. DES lives in a library context of its
// own with the "default" and "legacy" providers loaded, so the legacy provider never changes
// what other OpenSSL users in the process (TLS in the web requests) see.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>

#include "platform/crypto/CipherMode.h"

namespace platform::openssl {

// The AES cipher for a key of `keyBytes` (16, 24, 32) in `mode`. Throws CryptoError.
const EVP_CIPHER& aesCipher(std::size_t keyBytes, CipherMode mode);
// DES-CBC from the legacy provider. Throws CryptoError when the provider cannot be loaded.
const EVP_CIPHER& desCbcCipher();
// MD5 digest.
const EVP_MD& md5Digest();

// OpenSSL's error queue as one line (emptied), for error messages.
std::string takeErrors();

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
// A new cipher context. Throws CryptoError when OpenSSL is out of memory.
CipherCtx newCipherCtx();

}  // namespace platform::openssl
