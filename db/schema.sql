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

-- Registry lookups (PesquisarCliente, PesquisarGrupo, TfrmConsultaIBGE, carrier dialog) -----------
CREATE TABLE IF NOT EXISTS cli_for (
  id_clifor INT NOT NULL PRIMARY KEY,
  id_empresa INT NULL,
  id_almoxarifado INT NULL,
  id_tipo INT NOT NULL DEFAULT 1,
  tp_pessoa CHAR(1) NOT NULL DEFAULT 'F',
  nm_cliente VARCHAR(60) NOT NULL DEFAULT '',
  nm_fantasia VARCHAR(60) NULL,
  cgc_cpf VARCHAR(20) NULL,
  ds_rua VARCHAR(60) NULL,
  ds_numero VARCHAR(10) NULL,
  ds_complemento VARCHAR(40) NULL,
  ds_bairro VARCHAR(40) NULL,
  ds_cidade VARCHAR(40) NULL,
  ds_uf CHAR(2) NULL,
  no_cep VARCHAR(10) NULL,
  id_cidade INT NULL,
  sn_cancelado CHAR(1) NOT NULL DEFAULT 'N',
  nm_transportador VARCHAR(60) NULL,
  id_frete INT NULL,
  no_placa VARCHAR(8) NULL,
  ds_uftransportador VARCHAR(3) NULL,
  no_cnpjtransportador VARCHAR(18) NULL,
  ds_enderecotransportador VARCHAR(20) NULL,
  ds_municipiotransportador VARCHAR(20) NULL,
  no_ietransportador VARCHAR(20) NULL,
  KEY ind_nm_cliente (nm_cliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS ibge (
  id INT NOT NULL PRIMARY KEY,
  suf CHAR(2) NOT NULL,
  dmunicipio VARCHAR(60) NOT NULL,
  KEY ind_suf_municipio (suf, dmunicipio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS produtogrupo (
  id_grupo INT NOT NULL PRIMARY KEY,
  ds_grupo VARCHAR(50) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sale screen and payment (TfrmVenda, TfrmVendaFinaliza, FinalizaVenda) ---------------------------
CREATE TABLE IF NOT EXISTS unidademedida (
  id_unidade VARCHAR(6) NOT NULL PRIMARY KEY,
  ds_unidade VARCHAR(40) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS produto (
  id_produto VARCHAR(15) NOT NULL PRIMARY KEY,
  ds_produto VARCHAR(120) NOT NULL DEFAULT '',
  vlr_valor DECIMAL(14,4) NOT NULL DEFAULT 0,
  sn_manipulavalor CHAR(1) NOT NULL DEFAULT 'N',
  id_unidade VARCHAR(6) NULL,
  ds_ncm VARCHAR(8) NULL,
  no_cfop VARCHAR(4) NULL,
  per_icms DECIMAL(7,2) NULL,
  id_grupo INT NULL,
  id_gruposub INT NULL,
  id_marca INT NULL,
  KEY ind_ds_produto (ds_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS processo (
  id_processo INT NOT NULL PRIMARY KEY,
  ds_processo VARCHAR(50) NOT NULL DEFAULT '',
  sn_ativo CHAR(1) NOT NULL DEFAULT 'S',
  ds_formaemissao VARCHAR(2) NULL,
  id_vinculodados VARCHAR(2) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS nfceconfigura (
  id_nfce INT NULL,
  id_serie INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sale recording and the non-fiscal order (GravaVenda, ImprimirPedido) ----------------------------
CREATE TABLE IF NOT EXISTS venda (
  id_venda INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  dt_emissao DATE NULL,
  dt_insert DATE NULL,
  hr_insert TIME NULL,
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_usuario INT NULL,
  id_clifor INT NULL,
  vlr_total DECIMAL(14,2) NOT NULL DEFAULT 0,
  vlr_pago DECIMAL(14,2) NOT NULL DEFAULT 0,
  vlr_troco DECIMAL(14,2) NOT NULL DEFAULT 0,
  id_processo1 INT NULL, id_processo2 INT NULL, id_processo3 INT NULL, id_processo4 INT NULL,
  id_processo5 INT NULL,
  vlr_processo1 DECIMAL(14,2) NULL, vlr_processo2 DECIMAL(14,2) NULL, vlr_processo3 DECIMAL(14,2) NULL,
  vlr_processo4 DECIMAL(14,2) NULL, vlr_processo5 DECIMAL(14,2) NULL,
  KEY ind_empresa_emissao (id_empresa, id_almoxarifado, dt_emissao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS vendaitem (
  id_vendaitem INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_venda INT NOT NULL,
  id_produto VARCHAR(15) NOT NULL,
  qt_venda DECIMAL(14,3) NOT NULL DEFAULT 0,
  vlr_venda DECIMAL(14,2) NOT NULL DEFAULT 0,
  vlr_desconto DECIMAL(14,2) NOT NULL DEFAULT 0,
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_orcamento INT NULL,
  ds_ncm VARCHAR(8) NULL,
  no_cfop VARCHAR(4) NULL,
  per_icms DECIMAL(7,2) NULL,
  KEY ind_venda (id_venda)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS produtoalmoxarifado (
  id_movimento INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_venda INT NULL,
  id_produto VARCHAR(15) NOT NULL,
  qt_movimento DECIMAL(14,3) NOT NULL DEFAULT 0,
  dt_movimento DATE NULL,
  id_funcionario INT NULL,
  id_tipomovimento INT NOT NULL,
  id_grupoestoque INT NULL,
  KEY ind_produto (id_empresa, id_almoxarifado, id_produto),
  KEY ind_venda (id_venda)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The store's name, address and registrations printed on the order.
ALTER TABLE empresaalmoxarifado
  ADD COLUMN IF NOT EXISTS ds_almoxarifado VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS ds_endereco VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS no_numero VARCHAR(10) NULL,
  ADD COLUMN IF NOT EXISTS ds_bairro VARCHAR(40) NULL,
  ADD COLUMN IF NOT EXISTS ds_cidade VARCHAR(40) NULL,
  ADD COLUMN IF NOT EXISTS ds_uf CHAR(2) NULL,
  ADD COLUMN IF NOT EXISTS id_cidade INT NULL,
  ADD COLUMN IF NOT EXISTS no_cep VARCHAR(10) NULL,
  ADD COLUMN IF NOT EXISTS no_fone VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS no_cnpj VARCHAR(18) NULL,
  ADD COLUMN IF NOT EXISTS no_ie VARCHAR(20) NULL;

-- Consumer identified on the NFC-e (TfrmVendaCliente, GravaConsumidorNFCe) ---------------------------
ALTER TABLE venda
  ADD COLUMN IF NOT EXISTS cgc_cpf VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS nm_cliente VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS ds_rua VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS no_predial VARCHAR(40) NULL,
  ADD COLUMN IF NOT EXISTS ds_complemento VARCHAR(40) NULL,
  ADD COLUMN IF NOT EXISTS no_cep VARCHAR(10) NULL,
  ADD COLUMN IF NOT EXISTS ds_bairro VARCHAR(40) NULL,
  ADD COLUMN IF NOT EXISTS ds_cidade VARCHAR(40) NULL,
  ADD COLUMN IF NOT EXISTS ds_uf CHAR(2) NULL,
  ADD COLUMN IF NOT EXISTS id_cidade INT NULL;

-- NFC-e of a sale: number, key, the authority's reply and the processed XML (ImprimirNFCe) --------
-- ds_xmlnfce holds only an authorised nfeProc; ds_xmlpendente the signed invoice sent and not yet
-- answered, so issuing the sale again can consult its key and recover the protocol.
ALTER TABLE venda
  ADD COLUMN IF NOT EXISTS id_nfce INT NULL,
  ADD COLUMN IF NOT EXISTS no_serienfce INT NULL,
  ADD COLUMN IF NOT EXISTS ds_chave VARCHAR(44) NULL,
  ADD COLUMN IF NOT EXISTS ds_xmlnfce MEDIUMTEXT NULL,
  ADD COLUMN IF NOT EXISTS ds_xmlpendente MEDIUMTEXT NULL,
  ADD COLUMN IF NOT EXISTS ds_tpAmb CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS ds_verAplic VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS ds_cStat VARCHAR(3) NULL,
  ADD COLUMN IF NOT EXISTS ds_cUF VARCHAR(2) NULL,
  ADD COLUMN IF NOT EXISTS ds_xMotivo VARCHAR(255) NULL,
  ADD COLUMN IF NOT EXISTS ds_recibo VARCHAR(255) NULL,
  ADD COLUMN IF NOT EXISTS ds_protocolo VARCHAR(15) NULL,
  ADD COLUMN IF NOT EXISTS ds_dhRecbto VARCHAR(19) NULL;

-- The contact a client's labels are addressed to ("ATT: ").
ALTER TABLE cli_for
  ADD COLUMN IF NOT EXISTS nm_contato VARCHAR(40) NULL;
