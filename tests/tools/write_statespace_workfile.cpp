// Writes the seeds of the state-space record fuzz target into a folder: a
// workfile of a state-space object never estimated, one holding estimates
// (coefficients, their covariance, initial and final states, messages and
// options), an empty likelihood object and one with estimates.
#include <cstdio>
#include <string>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/ss_record.h"
#include "estimation/statespace/state_space.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

// The four objects go one after another into a single page, each named just before its write and
// unnamed right after. Exit code 2 means no folder was given, 1 that creating, writing or
// finishing the file failed.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_statespace_workfile FOLDER\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/statespace.wf1";
    StartWorkfile();
    RegisterStateSpaceRecords();
    RegisterLoglObjects();
    workIOFile file;
    if (!file.CreateForWrite(path, 4, false)) return 1;
    StateSpace fresh;
    fresh.text = "@signal y = sv1 + [var = exp(c(1))]\r\n@state sv1 = c(2)*sv1(-1) + [var = 1]\r\n@param c(1) 0 c(2) 0.5\r\n";
    fresh.SetName("SS1", 0);
    WriteWithEntry(&file, &fresh);
    fresh.SetName("", 0);
    StateSpace estimated;
    estimated.text = fresh.text + "@mprior m0\r\n@vprior p0\r\n";
    // The text names m0 and p0, which nothing here creates. Any error parsing leaves is cleared,
    // because the ErrorPending check at the end would turn it into exit code 1.
    estimated.ParseSpecification();
    ClearError();
    estimated.estimated = 1;
    estimated.options[0] = "m=100";
    estimated.options[1] = "c=1e-6";
    estimated.messages = {"Method: Maximum likelihood (Marquardt)", "Sample: 1 12"};
    estimated.coefficientNames = {"C(1)", "C(2)"};
    estimated.k = 2;
    estimated.m = 1;
    estimated.n = 1;
    estimated.nobs = estimated.nused = 12;
    estimated.logLikelihood = -20.5;
    // The sizes agree with the names and text above: two coefficients give a 2 by 1 vector and a 2
    // by 2 covariance, the single state sv1 gives 1 by 1 states and variances.
    estimated.coefficients.Reset(2, 1, 0.25);
    estimated.coefficientCovariance.Reset(2, 2, 0.01);
    estimated.initialState.Reset(1, 1, 0.0);
    estimated.finalState.Reset(1, 1, 1.5);
    estimated.initialStateVariance.Reset(1, 1, 1.0);
    estimated.finalStateVariance.Reset(1, 1, 0.5);
    estimated.SetName("SS2", 0);
    WriteWithEntry(&file, &estimated);
    estimated.SetName("", 0);
    MLEobject empty;
    empty.SetText("@logl ll\r\nll = log(@dnorm((y - c(1))/c(2))) - log(c(2))\r\n");
    empty.SetName("L1", 0);
    WriteWithEntry(&file, &empty);
    empty.SetName("", 0);
    MLEobject done;
    done.SetText(empty.Text());
    done.estimated = 1;
    done.options[0] = "c=1e-10";
    done.messages = {"Method: Maximum Likelihood (Marquardt)", "Sample: 1 12", "Evaluation order: By observation"};
    done.loglSeriesName = "LL";
    done.coefficientNames = {"C(1)", "C(2)"};
    done.k = 2;
    done.nobs = 12;
    done.logLikelihood = -10.25;
    done.estimates = {1.0, 0.5};
    // The 2 by 2 covariance as a flat list, with 0.01 and 0.02 on the diagonal; being symmetric,
    // it reads the same by row or by column.
    done.covariance = {0.01, 0.0, 0.0, 0.02};
    done.SetName("L2", 0);
    WriteWithEntry(&file, &done);
    done.SetName("", 0);
    file.SetLastPage(true);
    // The results of the writes are not read above, so an error they left pending counts here.
    // Finish runs only if EndPage succeeded.
    if (!file.EndPage() || !file.Finish(false) || ErrorPending()) return 1;
    return 0;
}
