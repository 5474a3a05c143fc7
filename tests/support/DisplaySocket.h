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
  int Fd() const { return m_fd; }

  // From now on takes every connection, from a thread of its own, and answers it with a connection
  // setup's refusal, as a server does to a client without its authorisation, then closes it.
  void RefuseEveryConnection();
  // The connections refused so far.
  int Refused() const { return m_refused; }

private:
  void Refuse();

  int m_fd = -1;
  bool m_listening = false;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_refused{0};
  std::thread m_refuser;
};

// A display number whose abstract socket nobody holds, so that a test can listen there itself.
int FreeDisplayNumber();

}  // namespace test
