// MAKEMODEL of estimated objects: the text the new model takes over, its
// storing under the given name, and the objects that cannot make one.
#include <memory>
#include <string>

#include "command/commands/declaration_commands.h"
#include "core/objects/model_maker_access.h"
#include "core/objects/program_objects_access.h"
#include "core/text/error_codes.h"
#include "model/model_startup.h"
#include "model_fixture.h"
#include "support/scoped_declaration.h"

namespace {

// Makes models out of a stub estimated object and checks what comes back: a model holding a link
// or the object's own text, an unnamed model when the name is taken, or null with an error
// pending. The fixture swaps in a window hook that only counts calls, and the counter lives at
// namespace level so that the captureless lambda can reach it. It outlasts a single test, so SetUp
// sets it back to zero.
int windowsShown = 0;

// An estimated object of its own type whose specification is one line; it
// can refuse with the error an unestimated equation gives.
class Estimated : public nobject {
public:
    explicit Estimated(bool valid = true) : nobject(0), valid_(valid) {}
    int GetTypeCode() const override { return kTypeEquation; }
    // The refusal sets the error itself, and the tests expect that same code to be still pending
    // after MakeModel returns null.
    int CanMakeModel() const override {
        if (!valid_) SetError(kErrorEstimatesNotValid);
        return valid_ ? 1 : 0;
    }
    // Only an unnamed object's model carries this line; a named one yields a link such as ":EQ1"
    // instead.
    vstring* GetSpecificationText() override { return new vstring("Y = 0.5*X + 1\r\n"); }

private:
    bool valid_;
};

class MakeModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        windowsShown = 0;
        // Starts from the hooks in force, so that replacing ShowWindow leaves the others as they
        // were.
        ObjectWindowAccess windows = GetObjectWindowAccess();
        windows.ShowWindow = [](nobject*, TBaseWindow*, int) { ++windowsShown; };
        windowHook_ = std::make_unique<ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess>>(windows);
        // Emptied first, so a MakeModel that succeeds in these tests depends on what StartModel
        // sets up.
        RegisterModelMakerAccess(ModelMakerAccess{});
        StartModel();
    }
    void TearDown() override {
        windowHook_.reset();
        ModelTest::TearDown();
    }

private:
    ScopedHook<RegisterModelMakerAccess, GetModelMakerAccess> makerHook_{GetModelMakerAccess()};
    ScopedDeclaration declaration_{kDeclarationModel, DeclarationHandlerFor(kDeclarationModel)};
    std::unique_ptr<ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess>> windowHook_;
};

TEST_F(MakeModelTest, NamedObjectsAreLinkedAndUnnamedOnesGiveTheirText) {
    struct Case {
        const char* objectName;
        const char* modelName;
        const char* text;
    };
    const Case cases[] = {
        {"EQ1", "mod1", ":EQ1\r\n"},
        {"EQ2", "", ":EQ2\r\n"},
        {nullptr, "MOD3", "Y = 0.5*X + 1\r\n"},
        {nullptr, "", "Y = 0.5*X + 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        windowsShown = 0;
        auto* object = new Estimated;
        std::unique_ptr<Estimated> unnamed;
        if (c.objectName) object->Rename(c.objectName, 1, 1);
        else unnamed.reset(object);
        // Declared after the object's holder, so an unnamed model is destroyed before the object
        // it was made from.
        std::unique_ptr<nobject> unnamedModel;
        auto* model = dynamic_cast<Model*>(object->MakeModel(c.modelName));
        ASSERT_FALSE(ErrorPending());
        ASSERT_NE(model, nullptr);
        EXPECT_STREQ(model->Text(), c.text);
        if (*c.modelName) {
            // The model is found under the upper-case name: "mod1" is looked up as "MOD1".
            vstring upper(c.modelName);
            upper.MakeUpperAll();
            EXPECT_EQ(Page()->FindObject(upper.c_str(), 0, false), model);
        } else {
            EXPECT_FALSE(model->HasName());
            unnamedModel.reset(model);
        }
        EXPECT_EQ(windowsShown, 1);
    }
    // The linked model solves with the object's current specification.
    MakeSeries("X", {1, 2, 3, 4});
    auto* model = dynamic_cast<Model*>(Page()->FindObject("MOD3", 0, false));
    ASSERT_NE(model, nullptr);
    model->CompileSource();
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(model->CompiledCount(), 1);
}

TEST_F(MakeModelTest, AStoreThatFailsIsShownAndTheModelStaysUnnamed) {
    // The object itself is the one name the model may not take.
    auto* object = new Estimated;
    object->Rename("EQ1", 1, 1);
    // A model comes back even though its name was refused. No page entry holds it, so the test has
    // to own it.
    std::unique_ptr<nobject> model(object->MakeModel("EQ1"));
    EXPECT_FALSE(ErrorPending());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->HasName());
    EXPECT_EQ(Page()->FindObject("EQ1", 0, false), object);
    EXPECT_EQ(windowsShown, 1);
}

TEST_F(MakeModelTest, ObjectsThatCannotMakeAModelKeepTheirError) {
    Estimated unestimated(false);
    EXPECT_EQ(unestimated.MakeModel("MOD1"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorEstimatesNotValid);
    // A refusal must also leave nothing stored under the requested name.
    EXPECT_EQ(Page()->FindObject("MOD1", 0, false), nullptr);
    ClearError();
    // Without the model layer the objects say models are not available.
    RegisterModelMakerAccess(ModelMakerAccess{});
    Estimated estimated;
    EXPECT_EQ(estimated.MakeModel("MOD1"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    // Covers both refusals above, as the count has not been reset between them.
    EXPECT_EQ(windowsShown, 0);
}

}  // namespace
