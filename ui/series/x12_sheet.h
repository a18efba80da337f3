// The "X12 Options" sheet of series: five pages over the sheet's record and
// the outlier date dialog.
#pragma once

// Control ids of the pages and the dialog.
constexpr int kX12BaseNameEdit = 1960;
constexpr int kX12ModelFileEdit = 1962;
constexpr int kX12MultiplicativeRadio = 1964;  // then additive, pseudo-additive, log-additive to 1967
constexpr int kX12ArimaModelEdit = 1978;
constexpr int kX12TransformNoneRadio = 1979;
constexpr int kX12TransformLogisticRadio = 1980;
constexpr int kX12TransformAutoRadio = 1981;
constexpr int kX12TrendLengthEdit = 1982;
constexpr int kX12ResidualCheck = 2001;
constexpr int kX12HistoryRadio = 2003;
constexpr int kX12OutlierDetectionCheck = 2004;
constexpr int kX12SlidingSpansRadio = 2005;
constexpr int kX12NoArimaRadio = 2006;
constexpr int kX12InLineRadio = 2007;
constexpr int kX12BestCheck = 2010;
constexpr int kX12SeasonalFilterList = 2011;
constexpr int kX12SaveD10Check = 2012;
constexpr int kX12SaveD12Check = 2013;
constexpr int kX12SaveD13Check = 2014;
constexpr int kX12BrowseButton = 2015;
constexpr int kX12BoxCoxRadio = 2021;
constexpr int kX12PowerEdit = 2022;
constexpr int kX12TrendAutoRadio = 2023;
constexpr int kX12TrendFixedRadio = 2024;
constexpr int kX12ConstantCheck = 2025;
constexpr int kX12SeasonalDummiesCheck = 2026;
constexpr int kX12FromFileRadio = 2028;
constexpr int kX12OutOfSampleCheck = 2029;
constexpr int kX12StabilityNoneRadio = 2030;
constexpr int kX12CalendarNoneRadio = 2031;
constexpr int kX12CalendarX11Radio = 2032;
constexpr int kX12CalendarArimaRadio = 2033;
constexpr int kX12AicCheck = 2034;
constexpr int kX12DayOfWeekRadio = 2035;
constexpr int kX12WeekdayWeekendRadio = 2036;
constexpr int kX12StockRadio = 2037;
constexpr int kX12StockDayList = 2038;
constexpr int kX12EasterCheck = 2039;  // then Labor Day, Thanksgiving, Statistics Canada Easter to 2042
constexpr int kX12EasterDaysList = 2046;  // then the other three to 2049
constexpr int kX12NoTradingRadio = 2054;
constexpr int kX12X11OutlierList = 2055;
constexpr int kX12X11OutlierAdd = 2056;
constexpr int kX12X11OutlierEdit = 2057;
constexpr int kX12X11OutlierRemove = 2058;
constexpr int kX12ArimaOutlierList = 2059;
constexpr int kX12ArimaOutlierAdd = 2060;
constexpr int kX12ArimaOutlierEdit = 2061;
constexpr int kX12ArimaOutlierRemove = 2062;
constexpr int kX12SaveD18Check = 2063;
constexpr int kX12ArimaSampleEdit = 2064;
constexpr int kX12SaveD11Check = 2065;
constexpr int kX12SaveD16Check = 2066;
constexpr int kX12AdditiveOutlierRadio = 3000;  // then level shift, temporary change, ramp to 3003
constexpr int kX12RampRadio = 3003;
constexpr int kX12FirstYearList = 3004;
constexpr int kX12SecondYearList = 3005;
constexpr int kX12FirstPeriodList = 3006;
constexpr int kX12SecondPeriodList = 3007;
constexpr int kX12FirstYearLabel = 3008;
constexpr int kX12FirstPeriodLabel = 3009;
constexpr int kX12SecondYearLabel = 3010;
constexpr int kX12SecondPeriodLabel = 3011;
constexpr int kX12SpectralCheck = 3030;

// Registers the seasonal library's hook (the templates are
// templates/x12_sheet.dlg).
void RegisterX12SheetWithTheKit();
