// A quarterly page of 1959Q1-2000Q4 holding the unemployment rate as the
// series Y, current while a filter test runs.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "tests/stats/filters/unemp_data.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

// Gives each test a newly built page and makes it current before filling it, then resets the
// pending error and current page afterwards.
class UnemploymentPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartData();
        StartWorkfile();
        page_ = std::make_unique<workfile>();
        SetCurrentWorkfile(page_.get());
        page_->InitPage(kFrequencyQuarterly, "1959q1", "2000q4", 1, 0);
        y_ = new series("Y", 1, 1, kSeriesStored);
        // 42 years of 4 quarters make 168 observations, so t = 167 is 2000q4.
        for (int t = 0; t < 168; ++t) y_->SetValue(t, kUnemploymentRate[t]);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        ClearError();
        // The fixture destroys page_ only after TearDown returns, so the current-page pointer is
        // dropped first.
        SetCurrentWorkfile(nullptr);
    }
    std::unique_ptr<workfile> page_;
    series* y_ = nullptr;
};
