// A socket that listens where a local X display would, and a display number nobody holds.
#pragma once

#include <atomic>
#include <thread>

namespace test {

// Listens under Linux's abstract name of display `number`, as the X server makes it, with room in
// its queue for every probe; closed with the object. It takes no connection unless told to.
class DisplaySocket {
public:
  explicit DisplaySocket(int number);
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
  // From now on takes every connection and reads its connection setup: a probe's (protocol version 0)
  // is left unanswered until the socket closes, as a server too busy to answer leaves it, and a
  // client's is closed unanswered, so that the client's open fails rather than waits for good.
  void LeaveProbesUnanswered();
  // The connections refused so far.
  int Refused() const { return m_refused; }
  // The connections taken so far, whatever their answer.
  int Taken() const { return m_taken; }

private:
  enum class Mode { kRefuse, kDrop, kHoldProbes };
  void Start(Mode mode);
  void Serve(Mode mode);

  int m_number;
  int m_fd = -1;
  bool m_listening = false;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_refused{0};
  std::atomic<int> m_taken{0};
  std::thread m_refuser;
};

// A display number whose abstract socket nobody holds, so that a test can listen there itself.
int FreeDisplayNumber();

}  // namespace test
