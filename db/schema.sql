-- Tables of the suite's database that the program reads and writes.
-- Loaded into an empty database by scripts/run and by the tests. Table names are case-insensitive
-- on the server (lower_case_table_names=1). Each group of tables is kept with the code that uses it.

SET NAMES utf8mb4;

-- Users and login ------------------------------------------------------------------------------
CREATE TABLE usuario (
  id_usuario INT NOT NULL PRIMARY KEY,
  nm_usuario VARCHAR(60) NOT NULL DEFAULT '',
  ds_senha VARCHAR(200) NOT NULL DEFAULT '',
  sn_ativo CHAR(1) NOT NULL DEFAULT 'S',
  ds_categoria VARCHAR(2) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Company / store (issuer data, sharing flags, per-company counters) ------------------------------
CREATE TABLE empresaalmoxarifado (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  nm_empresa VARCHAR(60) NOT NULL DEFAULT '',
  nm_fantasia VARCHAR(60) NOT NULL DEFAULT '',
  sn_cadastrocompartilhado CHAR(1) NOT NULL DEFAULT 'N',
  sn_operacaocompartilhada CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (id_empresa, id_almoxarifado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Deletion log ----------------------------------------------------------------------------------
CREATE TABLE log_gerais (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_log INT NOT NULL,
  id_usuario INT NULL,
  dt_log DATETIME NULL,
  ds_tabela VARCHAR(60) NOT NULL DEFAULT '',
  ds_condicao TEXT NULL,
  ds_computador VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (id_empresa, id_almoxarifado, id_log)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
