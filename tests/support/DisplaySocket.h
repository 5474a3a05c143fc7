// A socket that listens where a local X display would, and a display number nobody holds.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace test {

// What a server does with a probe's question (a connection setup for protocol version 0).
enum class ProbeAnswer {
  kRefuse,  // answers it with a refusal, as every X server does, and closes the connection
  kDrop,    // closes the connection unanswered, as a server that resets does
  kIgnore,  // leaves it unanswered, the connection open, as a server too busy to answer does
};

// Listens under Linux's abstract name of display `number`, as the X server makes it, with room in
// its queue for `backlog` connections beyond the first (every probe's, by default); closed with the
// object. It takes no connection unless told to.
class DisplaySocket {
public:
  explicit DisplaySocket(int number, int backlog = 64);
  ~DisplaySocket();
  DisplaySocket(const DisplaySocket&) = delete;
  DisplaySocket& operator=(const DisplaySocket&) = delete;

  bool Listening() const { return m_listening; }
  int Number() const { return m_number; }
  int Fd() const { return m_fd; }

  // From now on takes every connection, from a thread of its own, and answers it with a connection
  // setup's refusal, as a server does to a client without its authorisation, then closes it.
  void RefuseEveryConnection();
  // From now on takes every connection and closes it unanswered, as a server that resets does.
  void DropEveryConnection();
  // From now on takes every connection and leaves it as it is, unread and unanswered, until the
  // socket closes: a server that has stopped, whose client's open waits for good.
  void HoldEveryConnection();
  // From now on takes every connection and reads its connection setup as it comes: the n-th probe's
  // question read gets the n-th of `answers` (the last one again past their end); a client's setup is
  // closed unanswered.
  void AnswerProbes(std::vector<ProbeAnswer> answers);
  // The connections refused so far.
  int Refused() const { return m_refused; }
  // The connections taken so far, whatever their answer.
  int Taken() const { return m_taken; }

private:
  enum class Mode { kRefuse, kDrop, kHold, kScript };
  void Start(Mode mode);
  void Serve(Mode mode);

  int m_number;
  int m_fd = -1;
  bool m_listening = false;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_refused{0};
  std::atomic<int> m_taken{0};
  std::vector<ProbeAnswer> m_answers;
  std::thread m_refuser;
};

// A display number whose abstract socket nobody holds, so that a test can listen there itself.
int FreeDisplayNumber();

}  // namespace test
