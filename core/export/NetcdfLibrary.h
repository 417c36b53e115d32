// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The netCDF library, loaded by the first file written rather than linked: it
// brings HDF5, curl, TLS and more with it, which would cost every start of the
// program more than the whole main window. Every netCDF writer takes it here.

#include <QMutex>
#include <QString>
#include <QFile>
#include <netcdf.h>
#include <string>

namespace exporter {

#define QUORX_NETCDF_FUNCTIONS(X)                                                                              \
  X(nc_close) X(nc_strerror) X(nc_create) X(nc_put_att_text) X(nc_set_fill) X(nc_def_dim) X(nc_def_var)      \
      X(nc_def_var_chunking) X(nc_put_att_float) X(nc_put_att_uint) X(nc_put_att_int) X(nc_put_att_double)   \
          X(nc_enddef) X(nc_put_var_string) X(nc_put_var_double) X(nc_put_var_float) X(nc_put_var_int)

struct NetcdfLibrary {
#define QUORX_DECLARE(f) decltype(&::f) f = nullptr;
  QUORX_NETCDF_FUNCTIONS(QUORX_DECLARE)
#undef QUORX_DECLARE
  QString error;  // why it could not be used; empty when every function was found
};

// Loaded by the first call.
const NetcdfLibrary& netcdf();
// The library keeps global state and is not safe across threads: held while it is used.
QMutex& netcdfLock();

// A file being written: the first failure's reason is kept, and the file is
// closed however the writing ends. Used with netcdfLock() held.
class NetcdfFile {
 public:
  explicit NetcdfFile(QString* reason) : reason_(reason) {}
  ~NetcdfFile() {
    if (id_ >= 0) netcdf().nc_close(id_);
  }
  bool ok(int status, const char* what) {
    if (status == NC_NOERR) return true;
    if (reason_ && reason_->isEmpty())
      *reason_ = QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromUtf8(netcdf().nc_strerror(status));
    return false;
  }
  bool create(const QString& path) {
    return ok(netcdf().nc_create(QFile::encodeName(path).constData(), NC_CLOBBER | NC_NETCDF4, &id_), "nc_create");
  }
  bool text(int var, const char* name, const std::string& value) {
    return ok(netcdf().nc_put_att_text(id_, var, name, value.size(), value.data()), name);
  }
  bool close() {
    const int status = netcdf().nc_close(id_);
    id_ = -1;
    return ok(status, "nc_close");
  }
  int id() const { return id_; }

 private:
  int id_ = -1;
  QString* reason_;
};

}  // namespace exporter
