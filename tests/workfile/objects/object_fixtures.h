// Small object classes and a current page for the tests of the object
// model: series-like and matrix-like objects that hold one number, a sum
// formula over named objects, and a fixture that makes a workfile page
// (annual, 1990 to 2000) current.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/expression_engine_access.h"
#include "data/data_startup.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

namespace fixtures {

// An object of a chosen type that holds one number.
class Valued : public nobject {
public:
    Valued(int type, const char* name = nullptr) : nobject(sizeof(double)), type_(type) {
        if (name) SetNameText(name);
        value() = 0;
    }
    // As the classes that hold data do: dependents learn of the deletion
    // while the object still knows its type.
    ~Valued() override { DropDependencies(); }
    int GetTypeCode() const override { return type_; }
    int GetValueTypeCode() const override { return type_; }
    int IsSeries() const override { return type_ == kTypeSeries; }
    double& value() { return *static_cast<double*>(ClassData()); }
    // A new value, stamped, passed on to the dependents.
    void Assign(double x) {
        value() = x;
        RecalculateDependents(0, true);
    }
    void MakeDependencySpec(const char* text, int kind, viewObject* page) override;

private:
    int type_;
};

// "X+Y+...": the names it refers to, resolved in the current page.
class SumFormula : public DependencyFormula {
public:
    explicit SumFormula(const char* text) : text_(text) {
        std::string name;
        for (const char* p = text;; ++p) {
            if (*p == '+' || *p == '\0') {
                if (!name.empty()) names_.push_back(name);
                name.clear();
                if (!*p) break;
            } else if (*p != ' ') {
                name.push_back(static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p));
            }
        }
    }
    const char* Text() const override { return text_.c_str(); }
    bool IsStringValued() const override { return false; }
    int ReferenceCount() const override { return static_cast<int>(names_.size()); }
    const char* ReferenceName(int index) const override { return names_[index].c_str(); }
    object* ReferenceObject(int index) const override {
        return FindPageObject(names_[index].c_str(), 0);
    }

private:
    std::string text_;
    std::vector<std::string> names_;
};

inline DependencyFormula* CompileSum(const char* text, int, nobject*, viewObject*) { return new SumFormula(text); }

// The owner's value is the sum of its sources' values; missing sources or
// a disabled formula give NA.
class SumSpec : public RpnDepSpec {
public:
    SumSpec(Valued* owner, viewObject* page) : RpnDepSpec(owner, "", kDependencyFormula, page) {}
    int evaluations = 0;

protected:
    void EvaluateOwner() override {
        ++evaluations;
        double sum = 0;
        for (int index = 0; index < formula_->ReferenceCount(); ++index) {
            object* source = formula_->ReferenceObject(index);
            sum = source ? sum + static_cast<Valued*>(source)->value() : NA;
        }
        static_cast<Valued*>(owner_)->value() = sum;
    }
    void FillOwnerWithMissing() override { static_cast<Valued*>(owner_)->value() = NA; }
};

inline void Valued::MakeDependencySpec(const char* text, int kind, viewObject* page) {
    if (!text || !*text) {
        nobject::MakeDependencySpec(text, kind, page);
        return;
    }
    auto* spec = new SumSpec(this, page ? page : GetCurrentPage());
    SetDependency(spec);
    spec->SetFormula(text, kind);
    if (!ErrorPending()) spec->RecomputeNow();
}

// A page made current for each test; objects named in it belong to it.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        book_ = static_cast<workbook*>(CreatePage(nullptr, kFrequencyAnnual, "1990", "2000", 1, nullptr, nullptr));
        ASSERT_FALSE(ErrorPending());
        store_ = book_->ActivePage();
        ExpressionEngineAccess compiler;
        compiler.Compile = CompileSum;
        compiler_.emplace(compiler);
    }
    void TearDown() override {
        ClearError();
        SetCurrentWorkfile(book_);
        delete book_;
        SetCurrentWorkfile(nullptr);
        compiler_.reset();
        ClearError();
    }
    // The fake formula compiler, registered from SetUp to TearDown.
    std::optional<ScopedHook<RegisterExpressionEngineAccess, GetExpressionEngineAccess>> compiler_;
    // A new object named in the page.
    Valued* Named(int type, const char* name, double value = 0) {
        auto* made = new Valued(type);
        made->value() = value;
        EXPECT_EQ(made->Rename(name, 1, 1), 1) << name;
        return made;
    }
    // A series defined by a sum formula, named in the page.
    Valued* Formula(const char* name, const char* text) {
        Valued* made = Named(kTypeSeries, name);
        made->MakeDependencySpec(text, kDependencyFormula, book_);
        return made;
    }
    // The page's object of that name, null when none.
    nobject* Find(const char* name) { return store_->FindObject(name, 0, false); }

    workbook* book_ = nullptr;
    workfile* store_ = nullptr;  // the page

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};

}  // namespace fixtures
