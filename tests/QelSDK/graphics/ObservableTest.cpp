// Subscriptions between subjects and observers: order, duplicates, and changes made during a notification.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ResourceAddress.h"
#include "graphics/animations/Observable.h"
#include "graphics/animations/Observer.h"

namespace {

// Sender and event codes are each built from four characters.
constexpr uint32_t kSenderAnim = Qel::MakeTypeCode('a', 'n', 'i', 'm');
constexpr uint32_t kEventEnd = Qel::MakeTypeCode('e', 'n', 'd', 'e');

// Writes its name to a shared log and then runs whatever the test gave it to do.
class Recorder : public Qel::Observer {
public:
  // m_log refers to one vector shared by all recorders of a test, so it must outlive them.
  // Together the entries give the order of visits across the whole walk.
  Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

  // The arguments are recorded before the action runs, so an action that removes or destroys
  // observers cannot hide the fact that this visit happened.
  void OnNotify(Qel::Observable* subject, uint32_t sender, uint32_t event, void* data) override {
    m_log.push_back(m_name);
    m_lastSubject = subject;
    m_lastSender = sender;
    m_lastEvent = event;
    m_lastData = data;
    // A copy, so that an action may replace itself while it runs.
    if (auto action = m_action) action();
  }

  std::string m_name;
  std::vector<std::string>& m_log;
  std::function<void()> m_action;
  Qel::Observable* m_lastSubject = nullptr;
  uint32_t m_lastSender = 0;
  uint32_t m_lastEvent = 0;
  void* m_lastData = nullptr;
};

using Log = std::vector<std::string>;

}  // namespace

// The expected order follows each observer's first subscription. A second subscription of b and a
// null observer both add nothing.
TEST(Observable, NotifiesInSubscriptionOrderOncePerObserver) {
  Log log;
  Qel::Observable subject;
  Recorder a("a", log), b("b", log), c("c", log);
  subject.AddObserver(&b);
  subject.AddObserver(&a);
  subject.AddObserver(&b);  // a second subscription is ignored
  subject.AddObserver(&c);
  subject.AddObserver(nullptr);

  int payload = 7;
  subject.Notify(kSenderAnim, kEventEnd, &payload);
  EXPECT_EQ(log, (Log{"b", "a", "c"}));
  EXPECT_EQ(a.m_lastSubject, &subject);
  // The expected value is kSenderAnim written as a number, so this also pins down how MakeTypeCode
  // packs the four characters.
  EXPECT_EQ(a.m_lastSender, 0x616E696Du);
  EXPECT_EQ(a.m_lastEvent, kEventEnd);
  EXPECT_EQ(a.m_lastData, &payload);

  // A subject with no observers must accept Notify and do nothing.
  Qel::Observable lonely;
  lonely.Notify(kSenderAnim, kEventEnd, nullptr);  // nobody listens: nothing happens
}

// Each case runs one walk with the actions installed and then a second walk with all actions
// cleared. The second log shows which subscriptions the first walk left behind, and in what order.
TEST(Observable, ChangesMadeDuringANotification) {
  struct Case {
    const char* what;
    // Installs the actions on a, b, c (subscribed in that order) and a late observer d.
    std::function<void(Qel::Observable&, Recorder&, Recorder&, Recorder&, Recorder&)> arrange;
    Log firstWalk;
    Log secondWalk;
  };
  const Case cases[] = {
      {"b leaves by itself",
       [](Qel::Observable& s, Recorder&, Recorder& b, Recorder&, Recorder&) {
         b.m_action = [&] { s.RemoveObserver(&b); };
       },
       {"a", "b", "c"},
       {"a", "c"}},
      {"a removes c, which has not been reached yet",
       [](Qel::Observable& s, Recorder& a, Recorder&, Recorder& c, Recorder&) {
         // c is removed before the walk reaches it, so c is skipped in this walk as well as in the
         // next.
         a.m_action = [&] { s.RemoveObserver(&c); };
       },
       {"a", "b"},
       {"a", "b"}},
      {"c removes a, which was already reached",
       [](Qel::Observable& s, Recorder& a, Recorder&, Recorder& c, Recorder&) {
         c.m_action = [&] { s.RemoveObserver(&a); };
       },
       {"a", "b", "c"},
       {"b", "c"}},
      {"b subscribes d, which the same walk reaches",
       [](Qel::Observable& s, Recorder&, Recorder& b, Recorder&, Recorder& d) {
         // d is appended while the walk is at b, and the same walk still reaches it at the end.
         b.m_action = [&] { s.AddObserver(&d); };
       },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"b leaves and subscribes again at the end",
       [](Qel::Observable& s, Recorder&, Recorder& b, Recorder&, Recorder&) {
         // b is re-appended at the end and reached a second time in the same walk. Clearing the
         // action stops that second visit from removing and re-adding b again without end.
         b.m_action = [&] {
           s.RemoveObserver(&b);
           s.AddObserver(&b);
           b.m_action = nullptr;
         };
       },
       {"a", "b", "c", "b"},
       {"a", "c", "b"}},
      {"b removes everyone",
       [](Qel::Observable& s, Recorder&, Recorder& b, Recorder&, Recorder&) {
         b.m_action = [&] { s.RemoveAllObservers(); };
       },
       {"a", "b"},
       {}},
      {"a leaves and notifies again from inside: the inner walk must not pull the outer walk's entry away",
       [](Qel::Observable& s, Recorder& a, Recorder&, Recorder&, Recorder&) {
         // a's removal runs first, so the nested walk visits only b and c. The outer walk then
         // continues from its own position to b and c, which gives the log a, b, c, b, c.
         a.m_action = [&] {
           s.RemoveObserver(&a);
           s.Notify(kSenderAnim, kEventEnd, nullptr);
         };
       },
       {"a", "b", "c", "b", "c"},
       {"b", "c"}},
      {"c removes everyone from inside a nested walk started by a",
       [](Qel::Observable& s, Recorder& a, Recorder&, Recorder& c, Recorder&) {
         // a clears its own action before nesting, so the nested walk's visit to a logs once
         // without recursing. c then empties the subject inside the nested walk, and this ends
         // both walks: a, a, b, c.
         a.m_action = [&] {
           a.m_action = nullptr;
           s.Notify(kSenderAnim, kEventEnd, nullptr);
         };
         c.m_action = [&] { s.RemoveAllObservers(); };
       },
       {"a", "a", "b", "c"},
       {}},
  };
  // The subject and recorders are rebuilt for every case because the arrange lambdas capture them
  // by reference.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Log log;
    Qel::Observable subject;
    Recorder a("a", log), b("b", log), c("c", log), d("d", log);
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&c);
    test.arrange(subject, a, b, c, d);

    subject.Notify(kSenderAnim, kEventEnd, nullptr);
    EXPECT_EQ(log, test.firstWalk);

    // Clearing all actions makes the second walk a plain read of the subscription list that is
    // left.
    for (Recorder* r : {&a, &b, &c, &d}) r->m_action = nullptr;
    log.clear();
    subject.Notify(kSenderAnim, kEventEnd, nullptr);
    EXPECT_EQ(log, test.secondWalk);
  }
}

// c is destroyed before the walk reaches it and b while it runs. The first walk must stop after b,
// and the second must reach only a.
TEST(Observable, ObserverDestroyedDuringANotificationIsNotReachedAgain) {
  Log log;
  Qel::Observable subject;
  Recorder a("a", log);
  auto b = std::make_unique<Recorder>("b", log);
  auto c = std::make_unique<Recorder>("c", log);
  subject.AddObserver(&a);
  subject.AddObserver(b.get());
  subject.AddObserver(c.get());
  // b destroys itself and the observer after it.
  b->m_action = [&] {
    c.reset();
    b.reset();
  };
  subject.Notify(kSenderAnim, kEventEnd, nullptr);
  EXPECT_EQ(log, (Log{"a", "b"}));
  log.clear();
  subject.Notify(kSenderAnim, kEventEnd, nullptr);
  EXPECT_EQ(log, (Log{"a"}));
}

TEST(Observable, SubjectDestroyedDuringANotificationEndsTheWalk) {
  Log log;
  Recorder a("a", log), b("b", log), c("c", log);
  auto subject = std::make_unique<Qel::Observable>();
  Qel::Observable other;
  subject->AddObserver(&a);
  subject->AddObserver(&b);
  subject->AddObserver(&c);
  // b also subscribes to a second subject, so the test can check that b still works after the
  // first subject is gone.
  other.AddObserver(&b);
  // b starts a nested walk whose first observer destroys the subject: both walks end there.
  a.m_action = [&] {
    // a's outer action installs the destroying action before it starts the nested walk. The nested
    // walk's first visit, a again, then destroys the subject, and neither walk goes further.
    a.m_action = [&] { subject.reset(); };
    subject->Notify(kSenderAnim, kEventEnd, nullptr);
  };
  subject->Notify(kSenderAnim, kEventEnd, nullptr);
  EXPECT_EQ(log, (Log{"a", "a"}));
  EXPECT_EQ(subject, nullptr);

  // The observers hold no link to the dead subject; the other subject still reaches b.
  log.clear();
  other.Notify(kSenderAnim, kEventEnd, nullptr);
  EXPECT_EQ(log, (Log{"b"}));
}

TEST(Observable, EitherSideMayBeDestroyedFirst) {
  Log log;
  Qel::Observable s1, s2;
  Recorder keeper("keeper", log);
  {
    // leaver is destroyed at the end of this scope while it is still subscribed to both subjects.
    // Both subjects must then skip it.
    Recorder leaver("leaver", log);
    for (Qel::Observable* s : {&s1, &s2}) {
      s->AddObserver(&leaver);
      s->AddObserver(&keeper);
    }
  }
  s1.Notify(kSenderAnim, kEventEnd, nullptr);
  s2.Notify(kSenderAnim, kEventEnd, nullptr);
  EXPECT_EQ(log, (Log{"keeper", "keeper"}));

  {
    // shortLived dies while keeper is still subscribed to it, so keeper's later detach must not
    // reach that subject.
    Qel::Observable shortLived;
    shortLived.AddObserver(&keeper);
  }
  // The keeper's destructor would touch the dead subject if it had kept a link to it (ASan).
  keeper.DetachAll();
  log.clear();
  s1.Notify(kSenderAnim, kEventEnd, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST(Observable, AnObserverThatThrowsLeavesTheSubjectUsable) {
  Log log;
  Qel::Observable subject;
  Recorder a("a", log), b("b", log);
  subject.AddObserver(&a);
  subject.AddObserver(&b);
  // a removes itself and then throws. The exception must leave Notify, and the subject must stay
  // usable, with only b left subscribed.
  a.m_action = [&] {
    subject.RemoveObserver(&a);
    throw std::runtime_error("fatal");
  };
  EXPECT_THROW(subject.Notify(kSenderAnim, kEventEnd, nullptr), std::runtime_error);
  log.clear();
  subject.Notify(kSenderAnim, kEventEnd, nullptr);
  EXPECT_EQ(log, (Log{"b"}));
}
