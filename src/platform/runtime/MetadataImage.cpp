#include "platform/runtime/MetadataImage.h"

#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace platform {
namespace {

constexpr char kImageMagic[4] = {'V', 'X', 'M', 'D'};
constexpr char kSymbolsMagic[4] = {'V', 'X', 'D', 'S'};
constexpr std::size_t kMaxHostName = 1024;
constexpr std::size_t kMaxEntry = 4096;
constexpr std::size_t kMaxEntries = 1000000;

void putU16(std::vector<std::uint8_t>& out, std::size_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& out, std::size_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t max, const char* what) {
  if (text.empty() || text.size() > max || text.find('\0') != std::string::npos) {
    throw std::invalid_argument(std::string("metadata image: bad ") + what);
  }
  putU16(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

// Bounds-checked reading; every read reports whether the bytes were there.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  bool magic(const char (&expected)[4]) {
    if (m_bytes.size() - m_at < 4 || std::memcmp(m_bytes.data() + m_at, expected, 4) != 0) return false;
    m_at += 4;
    return true;
  }
  bool u16(std::size_t& v) {
    if (m_bytes.size() - m_at < 2) return false;
    v = m_bytes[m_at] | (std::size_t{m_bytes[m_at + 1]} << 8);
    m_at += 2;
    return true;
  }
  bool u32(std::size_t& v) {
    if (m_bytes.size() - m_at < 4) return false;
    v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_at + static_cast<std::size_t>(i)];
    m_at += 4;
    return true;
  }
  // A 2-byte length and that many bytes of text, 1 to `max` long, without NUL.
  // `out` views the bytes read.
  bool text(std::string_view& out, std::size_t max) {
    std::size_t n = 0;
    if (!u16(n) || n == 0 || n > max || m_bytes.size() - m_at < n) return false;
    const auto* at = m_bytes.data() + m_at;
    m_at += n;
    out = std::string_view(reinterpret_cast<const char*>(at), n);
    return std::memchr(at, 0, n) == nullptr;
  }
  std::size_t remaining() const { return m_bytes.size() - m_at; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

}  // namespace

std::vector<std::uint8_t> MetadataImage::encode() const {
  if (entries.size() > kMaxEntries) throw std::invalid_argument("metadata image: too many entries");
  std::vector<std::uint8_t> out(std::begin(kImageMagic), std::end(kImageMagic));
  putU16(out, kVersion);
  putText(out, hostModule, kMaxHostName, "host module name");
  putU32(out, entries.size());
  for (const auto& entry : entries) putText(out, entry, kMaxEntry, "entry");
  return out;
}

std::vector<std::uint8_t> MetadataImage::encodeDebugSymbols(std::span<const std::uint8_t> content) const {
  std::vector<std::uint8_t> out(std::begin(kSymbolsMagic), std::end(kSymbolsMagic));
  putU16(out, kVersion);
  putText(out, hostModule, kMaxHostName, "host module name");
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

MetadataLoadResult MetadataImage::decode(std::span<const std::uint8_t> bytes, MetadataImage& out) {
  MetadataImageView view;
  if (const auto read = MetadataImageView::decode(bytes, view); read != MetadataLoadResult::Loaded) return read;
  out.hostModule.assign(view.hostModule());
  out.entries.assign(view.entries().begin(), view.entries().end());
  return MetadataLoadResult::Loaded;
}

bool MetadataImage::isDebugSymbolsFor(std::span<const std::uint8_t> bytes, std::string_view hostModule) {
  Reader in(bytes);
  std::size_t version = 0;
  std::string_view name;
  return in.magic(kSymbolsMagic) && in.u16(version) && version == kVersion && in.text(name, kMaxHostName) &&
         name == hostModule;
}

MetadataLoadResult MetadataImageView::decode(std::span<const std::uint8_t> bytes, MetadataImageView& out) {
  Reader in(bytes);
  std::size_t version = 0;
  if (!in.magic(kImageMagic) || !in.u16(version) || version == 0) return MetadataLoadResult::BadImage;
  if (version > MetadataImage::kVersion) return MetadataLoadResult::NotImplemented;
  MetadataImageView image;
  std::size_t count = 0;
  if (!in.text(image.m_host, kMaxHostName) || !in.u32(count) || count > kMaxEntries) {
    return MetadataLoadResult::BadImage;
  }
  // Each entry takes at least 3 bytes: a count beyond that cannot be honest.
  if (count > in.remaining() / 3) return MetadataLoadResult::BadImage;
  image.m_entries.resize(count);
  // At most half full, so probes stay short.
  image.m_slots.assign(count == 0 ? 0 : std::bit_ceil(2 * count), 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (!in.text(image.m_entries[i], kMaxEntry) || !image.index(static_cast<std::uint32_t>(i))) {
      return MetadataLoadResult::BadImage;
    }
  }
  if (in.remaining() != 0) return MetadataLoadResult::BadImage;
  out = std::move(image);
  return MetadataLoadResult::Loaded;
}

bool MetadataImageView::index(std::uint32_t index) {
  const std::string_view entry = m_entries[index];
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(entry) & mask;; slot = (slot + 1) & mask) {
    if (m_slots[slot] == 0) {
      m_slots[slot] = index + 1;
      return true;
    }
    if (m_entries[m_slots[slot] - 1] == entry) return false;
  }
}

bool MetadataImageView::contains(std::string_view entry) const {
  if (m_slots.empty()) return false;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(entry) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
    if (m_entries[m_slots[slot] - 1] == entry) return true;
  }
  return false;
}

}  // namespace platform
