// A dialog host for one scope: tests of the libraries answer the dialogs the
// code under test asks for by name, without the window kit. The previous
// host comes back when the object goes.
//
//     ScopedDialogs dialogs;
//     dialogs.On<WaldRestrictionRecord>("EQ_TEST_WALD", [](WaldRestrictionRecord& r) {
//         r.text = "C(1)=0";
//         return kDialogOk;
//     });
//     ... dialogs.Count("EQ_TEST_WALD") ...
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/objects/dialog_host.h"

class ScopedDialogs {
public:
    ScopedDialogs() : previous_(GetDialogHost()), outer_(Current()) {
        Current() = this;
        DialogHost host;
        host.RunDialog = Run;
        host.RunSheet = Run;
        host.HasDialog = Has;
        RegisterDialogHost(host);
    }
    ~ScopedDialogs() {
        Current() = outer_;
        RegisterDialogHost(previous_);
    }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

    // Answers the dialog of that name with the function over its record.
    template <class Record, class Answer>
    void On(const std::string& name, Answer answer) {
        answers_[name] = [answer](DialogRecord& record) mutable {
            auto* typed = dynamic_cast<Record*>(&record);
            return typed ? answer(*typed) : kDialogUnavailable;
        };
    }
    // How often the dialog of that name was asked for.
    int Count(const std::string& name) const {
        auto found = counts_.find(name);
        return found == counts_.end() ? 0 : found->second;
    }

private:
    static ScopedDialogs*& Current() {
        static ScopedDialogs* current = nullptr;
        return current;
    }
    static int Run(const char* name, DialogRecord& record) {
        ScopedDialogs* self = Current();
        if (!self) return kDialogUnavailable;
        ++self->counts_[name];
        auto found = self->answers_.find(name);
        return found == self->answers_.end() ? kDialogUnavailable : found->second(record);
    }
    static bool Has(const char* name) {
        ScopedDialogs* self = Current();
        return self && self->answers_.count(name);
    }

    DialogHost previous_;
    ScopedDialogs* outer_;
    std::map<std::string, std::function<int(DialogRecord&)>> answers_;
    std::map<std::string, int> counts_;
};
