// A page of undated observations with the series a test names, and
// state-space objects compiled, filtered and estimated on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_kalman_smoother.h"
#include "estimation/statespace/ss_model_structure.h"
#include "estimation/statespace/state_space.h"
#include "expr/expr_startup.h"
#include "matrix/objects/matrix_objects.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

// R's Nile (100 annual flows, 1871-1970).
inline const std::vector<double>& NileData() {
    // Built on the first call and shared by all later ones, hence const: a test that needs a gap
    // changes a copy or the series on the page. Index 0 is 1871 and index 99 is 1970.
    static const std::vector<double> data = {
        1120, 1160, 963, 1210, 1160, 1160, 813, 1230, 1370, 1140, 995, 935, 1110, 994, 1020, 960, 1180, 799, 958, 1140,
        1100, 1210, 1150, 1250, 1260, 1220, 1030, 1100, 774, 840, 874, 694, 940, 833, 701, 916, 692, 1020, 1050, 969,
        831, 726, 456, 824, 702, 1120, 1100, 832, 764, 821, 768, 845, 864, 862, 698, 845, 744, 796, 1040, 759,
        781, 865, 845, 944, 984, 897, 822, 1010, 771, 676, 649, 846, 812, 742, 801, 1040, 860, 874, 848, 890,
        744, 749, 838, 1050, 918, 986, 797, 923, 975, 815, 1020, 906, 901, 1170, 912, 746, 919, 718, 714, 740};
    return data;
}

// R's LakeHuron (98 annual levels, 1875-1972).
inline const std::vector<double>& LakeHuronData() {
    // Seven rows of fourteen values, index 0 being 1875; the page that takes them is made with 98
    // observations.
    static const std::vector<double> data = {
        580.38, 581.86, 580.97, 580.80, 579.79, 580.39, 580.42, 580.82, 581.40, 581.32, 581.44, 581.68, 581.17, 580.53,
        580.01, 579.91, 579.14, 579.16, 579.55, 579.67, 578.44, 578.24, 579.10, 579.09, 579.35, 578.82, 579.32, 579.01,
        579.00, 579.80, 579.83, 579.72, 579.89, 580.01, 579.37, 578.69, 578.19, 578.67, 579.55, 578.92, 578.09, 579.37,
        580.13, 580.14, 579.51, 579.24, 578.66, 578.86, 578.05, 577.79, 576.75, 576.75, 577.82, 578.64, 580.58, 579.48,
        577.38, 576.90, 576.94, 576.24, 576.84, 576.85, 576.90, 577.79, 578.18, 577.51, 577.23, 578.42, 579.61, 579.05,
        579.26, 579.22, 579.38, 579.10, 577.95, 578.12, 579.75, 580.85, 580.41, 579.96, 579.61, 578.76, 578.18, 577.21,
        577.13, 579.10, 578.25, 577.91, 576.89, 575.96, 576.80, 577.68, 578.38, 578.52, 579.74, 579.31, 579.89, 579.96};
    return data;
}

// Gives each test an empty program state and removes its workbooks afterwards. The helpers work on
// the active page, so MakePage has to come before AddSeries and Coef.
class StateSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        // These run before every test of the process, so the start functions must bear being
        // called repeatedly.
        StartData();
        StartWorkfile();
        StartExpr();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        // The workbooks are gone by now, so the current workfile must not go on pointing at one of
        // them when the next test starts.
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    // A page of n observations.
    static void MakePage(int n) {
        CreateUndatedPage(nullptr, n, nullptr, nullptr);
        // A failed ASSERT returns from MakePage only; the calling test carries on.
        ASSERT_FALSE(ErrorPending());
    }
    // The page takes the series, so the returned pointer is only borrowed and must not be deleted
    // by the test. Values are copied, with values[0] going to the first observation.
    static series* AddSeries(const char* name, const std::vector<double>& values) {
        auto* s = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) s->SetValue(static_cast<int>(i), values[i]);
        Page()->AddObject(s);
        return s;
    }
    // C(i) of the page's coefficient vector.
    static double& Coef(int i) {
        // C counts from 1 and the vector from 0, so Coef(1) is element 0. The result is a
        // reference, which lets tests assign through it; the page must already hold C.
        auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        return *c->ElementAt(0, i - 1);
    }
    // Nothing is compiled here, so a faulty text shows its error only when a handler is built on
    // it or it is estimated.
    static std::unique_ptr<StateSpace> Spec(const std::string& text) {
        auto ss = std::make_unique<StateSpace>();
        ss->text = text;
        return ss;
    }
};
