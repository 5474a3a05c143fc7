// A stream that passes everything on to another and keeps what its reader asked of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/Stream.h"

namespace test {

class WatchedStream : public Qel::Stream {
public:
  // What the reader asked: its clones add theirs to their original's, since a reader may read an archive
  // through the clones it makes of it.
  struct Asked {
    int reads = 0;
    // Position moves and questions: seeks and tells.
    int seeks = 0;
    uint64_t bytesRead = 0;
    // The largest read asked, whatever was delivered: a reader reads what it allocated in one read.
    uint32_t largestRead = 0;
  };

  explicit WatchedStream(std::shared_ptr<Qel::Stream> inner,
                         std::shared_ptr<Asked> asked = std::make_shared<Asked>())
      : m_inner(std::move(inner)), m_asked(std::move(asked)) {}

  bool Read(void* buffer, uint32_t& size) override {
    ++m_asked->reads;
    m_asked->largestRead = std::max(m_asked->largestRead, size);
    const bool read = m_inner->Read(buffer, size);
    m_asked->bytesRead += size;
    return read;
  }
  bool Write(const void* buffer, uint32_t size) override { return m_inner->Write(buffer, size); }
  bool Seek(int32_t offset, int origin) override {
    ++m_asked->seeks;
    return m_inner->Seek(offset, origin);
  }
  uint32_t Tell() override {
    ++m_asked->seeks;
    return m_inner->Tell();
  }
  bool Flush() override { return m_inner->Flush(); }
  bool SetError(int code) override { return m_inner->SetError(code); }
  int TakeError() override { return m_inner->TakeError(); }
  uint32_t GetSize() override { return m_inner->GetSize(); }
  void Clone(std::shared_ptr<Qel::Stream>& out) override {
    std::shared_ptr<Qel::Stream> inner;
    m_inner->Clone(inner);
    out = inner ? std::make_shared<WatchedStream>(std::move(inner), m_asked) : nullptr;
  }

  const Asked& GetAsked() const { return *m_asked; }

private:
  std::shared_ptr<Qel::Stream> m_inner;
  std::shared_ptr<Asked> m_asked;
};

}  // namespace test
