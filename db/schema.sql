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
  vlr_custo DECIMAL(14,4) NULL,
  id_mensagemnota INT NULL,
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
  id_nfceconfigura INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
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
  ADD COLUMN IF NOT EXISTS ds_dhRecbto VARCHAR(19) NULL,
  -- the authority's raw reply when the authorised nfeProc could not be built sound
  ADD COLUMN IF NOT EXISTS ds_xmlresposta MEDIUMTEXT NULL;

-- Every signed NFC-e text sent for a sale, one row per sending (the sending's count, its time, the
-- batch number and the request and reply file names): a protocol is attached to the text whose
-- DigestValue it carries, whichever sending that was.
CREATE TABLE IF NOT EXISTS nfceenvio (
  id_venda INT NOT NULL,
  nr_envio INT NOT NULL,
  dt_envio DATETIME NOT NULL,
  ds_chave VARCHAR(44) NOT NULL,
  ds_digest VARCHAR(44) NOT NULL,
  ds_lote VARCHAR(15) NOT NULL,
  ds_arquivos VARCHAR(255) NOT NULL,
  ds_xml MEDIUMTEXT NOT NULL,
  PRIMARY KEY (id_venda, nr_envio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cancellation of a sale's NFC-e (sale browser): the event's protocol, its registration date-time
-- (short date and time) and the justification typed.
ALTER TABLE venda
  ADD COLUMN IF NOT EXISTS ds_protocolocanc VARCHAR(15) NULL,
  ADD COLUMN IF NOT EXISTS ds_dhcanc VARCHAR(255) NULL,
  ADD COLUMN IF NOT EXISTS ds_justificacanc VARCHAR(255) NULL;

-- The contact a client's labels are addressed to ("ATT: ").
ALTER TABLE cli_for
  ADD COLUMN IF NOT EXISTS nm_contato VARCHAR(40) NULL;

-- Record routines: key counters, deletion log, clients and their sub-records, the chart checks -----
-- The last code each key generator gave out, per table, column and condition (the condition's
-- rendered text may exceed an index's length, so the key holds its SHA-256).
CREATE TABLE IF NOT EXISTS contadorcodigo (
  nm_tabela VARCHAR(64) NOT NULL,
  nm_coluna VARCHAR(64) NOT NULL,
  ds_hashcondicao CHAR(64) NOT NULL,
  ds_condicao TEXT NULL,
  id_ultimo BIGINT NOT NULL,
  PRIMARY KEY (nm_tabela, nm_coluna, ds_hashcondicao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

ALTER TABLE log_gerais
  DROP COLUMN IF EXISTS dt_log,
  DROP COLUMN IF EXISTS ds_condicao,
  DROP COLUMN IF EXISTS ds_computador,
  ADD COLUMN IF NOT EXISTS dt_data DATE NULL,
  ADD COLUMN IF NOT EXISTS hr_hora TIME NULL,
  ADD COLUMN IF NOT EXISTS nm_computador VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS ds_criterioexclusao VARCHAR(255) NULL;

-- Chart settings, client accounts and the client window's page switches.
ALTER TABLE empresaalmoxarifado
  ADD COLUMN IF NOT EXISTS id_nivelcontabil INT NULL,
  ADD COLUMN IF NOT EXISTS no_charplano1 INT NULL,
  ADD COLUMN IF NOT EXISTS no_charplano2 INT NULL,
  ADD COLUMN IF NOT EXISTS no_charplano3 INT NULL,
  ADD COLUMN IF NOT EXISTS no_charplano4 INT NULL,
  ADD COLUMN IF NOT EXISTS no_charplano5 INT NULL,
  ADD COLUMN IF NOT EXISTS no_charplano6 INT NULL,
  ADD COLUMN IF NOT EXISTS id_contacx INT NULL,
  ADD COLUMN IF NOT EXISTS sn_cliintegracaixa CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS id_nivelcli1 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelcli2 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelcli3 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelcli4 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelcli5 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelfor1 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelfor2 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelfor3 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelfor4 INT NULL,
  ADD COLUMN IF NOT EXISTS id_nivelfor5 INT NULL,
  ADD COLUMN IF NOT EXISTS sn_dadoscliforobrigatorio CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_Fone CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_Referencia CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_EnderecoAnterior CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_CartaoCredito CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_Profissional CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_Documento CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_Procedimento CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_Tributario CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_Bancario CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_PDV CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_exibe_clifor_produto CHAR(1) NULL;

-- The client record (InsereCliente, AlteraCliente).
ALTER TABLE cli_for
  ADD COLUMN IF NOT EXISTS rs_cliente VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS dt_nascimento DATE NULL,
  ADD COLUMN IF NOT EXISTS nm_contato VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS inscr_rg VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS homepage VARCHAR(100) NULL,
  ADD COLUMN IF NOT EXISTS email VARCHAR(100) NULL,
  ADD COLUMN IF NOT EXISTS dt_cadastro DATE NULL,
  ADD COLUMN IF NOT EXISTS nm_pai VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS nm_mae VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS id_classe INT NULL,
  ADD COLUMN IF NOT EXISTS id_classeSub INT NULL,
  ADD COLUMN IF NOT EXISTS id_civil INT NULL,
  ADD COLUMN IF NOT EXISTS ds_naturalidade VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS ds_nacionalidade VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS nm_conjuge VARCHAR(60) NULL,
  ADD COLUMN IF NOT EXISTS dt_nasc_conjuge DATE NULL,
  ADD COLUMN IF NOT EXISTS rg_conjuge VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS cpf_conjuge VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS no_habilitacao VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS dt_val_habilitacao DATE NULL,
  ADD COLUMN IF NOT EXISTS dt_emissao_habilitacao DATE NULL,
  ADD COLUMN IF NOT EXISTS no_passaporte VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS dt_val_passaporte DATE NULL,
  ADD COLUMN IF NOT EXISTS id_contacx INT NULL,
  ADD COLUMN IF NOT EXISTS ds_procedimento TEXT NULL,
  ADD COLUMN IF NOT EXISTS sn_isentoIE CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS id_pais INT NULL,
  ADD COLUMN IF NOT EXISTS sn_optantesimples CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS no_diafechamento INT NULL,
  ADD COLUMN IF NOT EXISTS no_diafaturamento INT NULL,
  ADD COLUMN IF NOT EXISTS id_usuariocomissao INT NULL,
  ADD COLUMN IF NOT EXISTS per_comissao DECIMAL(7,2) NULL,
  ADD COLUMN IF NOT EXISTS id_usuarioinsert INT NULL,
  ADD COLUMN IF NOT EXISTS id_usuarioupdate INT NULL,
  ADD COLUMN IF NOT EXISTS id_contabil INT NULL,
  ADD COLUMN IF NOT EXISTS per_iss DECIMAL(7,2) NULL,
  ADD COLUMN IF NOT EXISTS per_encargosocial DECIMAL(7,2) NULL,
  ADD COLUMN IF NOT EXISTS id_banco INT NULL,
  ADD COLUMN IF NOT EXISTS no_agencia VARCHAR(10) NULL,
  ADD COLUMN IF NOT EXISTS no_contacorrente VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS sn_destacaretemiss CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS per_icms DECIMAL(7,2) NULL,
  ADD COLUMN IF NOT EXISTS no_substituicaotributaria VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS sn_imprimecalculoimposto CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS id_operacao INT NULL,
  ADD COLUMN IF NOT EXISTS sn_destacaicms CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS id_veiculomidia INT NULL,
  ADD COLUMN IF NOT EXISTS sn_controleconsumo CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_produto_dif CHAR(1) NULL,
  ADD COLUMN IF NOT EXISTS sn_empreiteiro CHAR(1) NULL,
  ADD KEY IF NOT EXISTS ind_cgc_cpf (cgc_cpf);

-- The client window's lookups: commission employees by company and store, operations, media.
ALTER TABLE usuario
  ADD COLUMN IF NOT EXISTS id_empresa INT NULL,
  ADD COLUMN IF NOT EXISTS id_almoxarifado INT NULL;

CREATE TABLE IF NOT EXISTS operacao (
  id_operacao INT NOT NULL PRIMARY KEY,
  ds_operacao VARCHAR(60) NULL,
  ds_tipo CHAR(1) NULL,
  id_empresa INT NULL,
  id_almoxarifado INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS veiculomidia (
  id_veiculomidia INT NOT NULL PRIMARY KEY,
  ds_midia VARCHAR(60) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sub-records of a client.
CREATE TABLE IF NOT EXISTS cli_forfone (
  id_clifor INT NOT NULL,
  id_clientecontato INT NOT NULL,
  numero VARCHAR(20) NULL,
  ramal VARCHAR(10) NULL,
  nome VARCHAR(60) NULL,
  id_contato INT NULL,
  PRIMARY KEY (id_clifor, id_clientecontato)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS cli_forcartao (
  id_clifor INT NOT NULL,
  id_administradora INT NOT NULL,
  id_cartao VARCHAR(20) NOT NULL,
  no_controle VARCHAR(20) NULL,
  dt_validade DATE NULL,
  sn_ativo CHAR(1) NULL,
  PRIMARY KEY (id_clifor, id_administradora, id_cartao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS cli_forcarreira (
  id_clifor INT NOT NULL,
  id_carreira INT NOT NULL,
  id_profissao INT NULL,
  ds_razaosocial VARCHAR(60) NULL,
  nm_fantasia VARCHAR(60) NULL,
  ds_endereco VARCHAR(60) NULL,
  no_numero VARCHAR(10) NULL,
  ds_complemento VARCHAR(40) NULL,
  ds_bairro VARCHAR(40) NULL,
  no_cep VARCHAR(10) NULL,
  ds_cidade VARCHAR(40) NULL,
  ds_estado CHAR(2) NULL,
  nm_contato VARCHAR(60) NULL,
  no_fone VARCHAR(20) NULL,
  dt_admissao DATE NULL,
  vlr_salario DECIMAL(14,2) NULL,
  PRIMARY KEY (id_clifor, id_carreira)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS cli_forreferencia (
  id_clifor INT NOT NULL,
  sequencial_do_cliente INT NOT NULL,
  dt_data DATE NULL,
  id_referencia INT NULL,
  nm_contato VARCHAR(60) NULL,
  ds_obs VARCHAR(255) NULL,
  PRIMARY KEY (id_clifor, sequencial_do_cliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS cli_forendant (
  id_clifor INT NOT NULL,
  id_enderecoant INT NOT NULL,
  endereco VARCHAR(60) NULL,
  nr VARCHAR(10) NULL,
  complemento VARCHAR(40) NULL,
  bairro VARCHAR(40) NULL,
  cep VARCHAR(10) NULL,
  cidade VARCHAR(40) NULL,
  uf CHAR(2) NULL,
  tempo VARCHAR(20) NULL,
  PRIMARY KEY (id_clifor, id_enderecoant)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pdvservicocli_for (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_clifor INT NOT NULL,
  id_servicocli_for INT NOT NULL,
  id_pdvservico INT NULL,
  vlr_valor DECIMAL(14,2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_clifor, id_servicocli_for)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS cli_forproduto (
  id_clifor INT NOT NULL,
  id_produto VARCHAR(15) NOT NULL,
  vlr_valor DECIMAL(14,4) NULL,
  vlr_custo DECIMAL(14,4) NULL,
  per_lucro DECIMAL(7,2) NULL,
  no_cfop VARCHAR(4) NULL,
  sn_substituicao CHAR(1) NULL,
  per_icmssubstituicao DECIMAL(7,2) NULL,
  ds_situacaotributaria VARCHAR(3) NULL,
  id_mensagemnota INT NULL,
  PRIMARY KEY (id_clifor, id_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Fiscal operation codes (id_tipo 0 purchase, 1 sale, 2 both) and invoice messages.
CREATE TABLE IF NOT EXISTS cfop (
  no_cfop VARCHAR(4) NOT NULL PRIMARY KEY,
  ds_cfop VARCHAR(120) NULL,
  id_tipo INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS mensagemnota (
  id_mensagemnota INT NOT NULL PRIMARY KEY,
  ds_mensagem VARCHAR(255) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Classifications (per company and store) and the small registries.
CREATE TABLE IF NOT EXISTS classe (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_classe INT NOT NULL,
  ds_classe VARCHAR(40) NULL,
  cf_tipo CHAR(1) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_classe)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS classesub (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_classesub INT NOT NULL,
  ds_classesub VARCHAR(40) NULL,
  cf_tipo CHAR(1) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_classesub)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sub-classifications making up each section (1 VENDAS, 2 COMPRAS, 3 IMPOSTOS) of the
-- management report.
CREATE TABLE IF NOT EXISTS relatoriogerencialcomposicao (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_nivel INT NOT NULL,
  id_classesub INT NOT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_nivel, id_classesub)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS profissao (
  id_profissao INT NOT NULL PRIMARY KEY,
  ds_profissao VARCHAR(40) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS referencia (
  id_referencia INT NOT NULL PRIMARY KEY,
  ds_referencia VARCHAR(40) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS cartaocred (
  id_administradora INT NOT NULL PRIMARY KEY,
  nm_administradora VARCHAR(40) NULL,
  sn_controleobrigatorio CHAR(1) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS estadocivil (
  id_civil INT NOT NULL PRIMARY KEY,
  ds_civil VARCHAR(40) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS contato (
  id_contato INT NOT NULL PRIMARY KEY,
  ds_contato VARCHAR(40) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pdvservico (
  id_pdvservico INT NOT NULL PRIMARY KEY,
  ds_servico VARCHAR(40) NULL,
  vlr_valor DECIMAL(14,2) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Chart of accounts: one table per level, keyed by company, store and the codes down to the level.
CREATE TABLE IF NOT EXISTS plano1 (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL,
  id_plano1 INT NOT NULL,
  ds_plano1 VARCHAR(50) NULL, id_contacx INT NULL,
  sn_exiberelatorio CHAR(1) NULL, sn_estrutura CHAR(1) NULL, sn_oculta CHAR(1) NULL, ds_classe VARCHAR(2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_plano1),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS plano2 (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL,
  id_plano1 INT NOT NULL, id_plano2 INT NOT NULL,
  ds_plano2 VARCHAR(50) NULL, id_contacx INT NULL,
  sn_exiberelatorio CHAR(1) NULL, sn_estrutura CHAR(1) NULL, sn_oculta CHAR(1) NULL, ds_classe VARCHAR(2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_plano1, id_plano2),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS plano3 (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL,
  id_plano1 INT NOT NULL, id_plano2 INT NOT NULL, id_plano3 INT NOT NULL,
  ds_plano3 VARCHAR(50) NULL, id_contacx INT NULL,
  sn_exiberelatorio CHAR(1) NULL, sn_estrutura CHAR(1) NULL, sn_oculta CHAR(1) NULL, ds_classe VARCHAR(2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS plano4 (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL,
  id_plano1 INT NOT NULL, id_plano2 INT NOT NULL, id_plano3 INT NOT NULL, id_plano4 INT NOT NULL,
  ds_plano4 VARCHAR(50) NULL, id_contacx INT NULL,
  sn_exiberelatorio CHAR(1) NULL, sn_estrutura CHAR(1) NULL, sn_oculta CHAR(1) NULL, ds_classe VARCHAR(2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, id_plano4),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS plano5 (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL,
  id_plano1 INT NOT NULL, id_plano2 INT NOT NULL, id_plano3 INT NOT NULL, id_plano4 INT NOT NULL,
  id_plano5 INT NOT NULL,
  ds_plano5 VARCHAR(50) NULL, id_contacx INT NULL,
  sn_exiberelatorio CHAR(1) NULL, sn_estrutura CHAR(1) NULL, sn_oculta CHAR(1) NULL, ds_classe VARCHAR(2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, id_plano4, id_plano5),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS plano6 (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL,
  id_plano1 INT NOT NULL, id_plano2 INT NOT NULL, id_plano3 INT NOT NULL, id_plano4 INT NOT NULL,
  id_plano5 INT NOT NULL, id_plano6 INT NOT NULL,
  ds_plano6 VARCHAR(50) NULL, id_contacx INT NULL,
  sn_exiberelatorio CHAR(1) NULL, sn_estrutura CHAR(1) NULL, sn_oculta CHAR(1) NULL, ds_classe VARCHAR(2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, id_plano4, id_plano5, id_plano6),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cost centres, their apportionment of accounts, and the postings (written by the suite's other programs).
CREATE TABLE IF NOT EXISTS centrocusto (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_centrocusto INT NOT NULL,
  ds_centrocusto VARCHAR(50) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_centrocusto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS centrocustorateio (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_centrocusto INT NOT NULL,
  id_centrocustorateio INT NOT NULL,
  id_plano1 INT NULL, id_plano2 INT NULL, id_plano3 INT NULL, id_plano4 INT NULL, id_plano5 INT NULL,
  id_plano6 INT NULL,
  id_contacx INT NULL,
  per_rateio DECIMAL(7,2) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_centrocusto, id_centrocustorateio),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS contabil (
  id_contabil INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_plano1 INT NULL, id_plano2 INT NULL, id_plano3 INT NULL, id_plano4 INT NULL, id_plano5 INT NULL,
  id_plano6 INT NULL,
  id_contacx INT NULL,
  tp_documento VARCHAR(3) NULL,
  id_chave1 VARCHAR(20) NULL, id_chave2 VARCHAR(20) NULL, id_chave3 VARCHAR(20) NULL, id_chave4 VARCHAR(20) NULL,
  id_chave5 VARCHAR(20) NULL,
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Bank and payment movements, and the copies kept of the deleted ones.
CREATE TABLE IF NOT EXISTS bancocontamovimento (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_movimento INT NOT NULL,
  id_banco INT NULL,
  no_agencia VARCHAR(10) NULL,
  no_contacorrente VARCHAR(20) NULL,
  id_operacao INT NULL,
  id_usuario INT NULL,
  ds_historico VARCHAR(255) NULL,
  no_documento VARCHAR(20) NULL,
  vlr_valor DECIMAL(14,2) NULL,
  dt_emissao DATE NULL,
  dt_predatado DATE NULL,
  sn_compensado CHAR(1) NULL,
  dt_compensacao DATE NULL,
  cd_movimento CHAR(1) NULL,
  sn_estorno CHAR(1) NULL,
  id_contacx INT NULL,
  id_historicocx INT NULL,
  id_transferencia INT NULL,
  id_pdv INT NULL,
  id_chave1 VARCHAR(20) NULL, id_chave2 VARCHAR(20) NULL, id_chave3 VARCHAR(20) NULL, id_chave4 VARCHAR(20) NULL,
  id_chave5 VARCHAR(20) NULL,
  id_funcionario INT NULL,
  id_funcionariobancario INT NULL,
  id_movimentoorigem INT NULL,
  sn_transferido CHAR(1) NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_movimento),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pagarquitado (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_pagar INT NOT NULL,
  no_parcela INT NOT NULL,
  id_pagarquitado INT NOT NULL,
  id_banco INT NULL,
  no_agencia VARCHAR(10) NULL,
  no_contacorrente VARCHAR(20) NULL,
  id_operacao INT NULL,
  ds_historico VARCHAR(255) NULL,
  dt_pago DATE NULL,
  vlr_pago DECIMAL(14,2) NULL,
  id_contacx INT NULL,
  id_historicocx INT NULL,
  dt_predatado DATE NULL,
  sn_compensado CHAR(1) NULL,
  dt_compensado DATE NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pagar, no_parcela, id_pagarquitado),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS receberquitado (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_receber INT NOT NULL,
  no_parcela INT NOT NULL,
  id_receberquitado INT NOT NULL,
  id_banco INT NULL,
  no_agencia VARCHAR(10) NULL,
  no_contacorrente VARCHAR(20) NULL,
  id_operacao INT NULL,
  ds_historico VARCHAR(255) NULL,
  dt_recebido DATE NULL,
  vlr_recebido DECIMAL(14,2) NULL,
  id_contacx INT NULL,
  id_historicocx INT NULL,
  dt_predatado DATE NULL,
  sn_compensado CHAR(1) NULL,
  dt_compensado DATE NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_receber, no_parcela, id_receberquitado),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pagarcheque (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_pagarcheque INT NOT NULL,
  id_banco INT NULL,
  no_agencia VARCHAR(10) NULL,
  no_contacorrente VARCHAR(20) NULL,
  no_cheque VARCHAR(20) NULL,
  id_operacao INT NULL,
  ds_historico VARCHAR(255) NULL,
  vlr_valor DECIMAL(14,2) NULL,
  dt_emissao DATE NULL,
  dt_predatado DATE NULL,
  sn_compensado CHAR(1) NULL,
  dt_compensacao DATE NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pagarcheque)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS recebercheque (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_recebercheque INT NOT NULL,
  id_banco INT NULL,
  no_agencia VARCHAR(10) NULL,
  no_contacorrente VARCHAR(20) NULL,
  no_cheque VARCHAR(20) NULL,
  id_operacao INT NULL,
  ds_historico VARCHAR(255) NULL,
  vlr_valor DECIMAL(14,2) NULL,
  dt_emissao DATE NULL,
  dt_predatado DATE NULL,
  sn_compensado CHAR(1) NULL,
  dt_compensacao DATE NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_recebercheque)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS bancocontamovimentoexclusao (
  id_exclusao INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_banco INT NULL,
  no_agencia VARCHAR(10) NULL,
  no_contacorrente VARCHAR(20) NULL,
  id_movimento INT NULL,
  id_empresa INT NULL,
  id_almoxarifado INT NULL,
  id_operacao INT NULL,
  id_usuario INT NULL,
  ds_historico VARCHAR(255) NULL,
  no_documento VARCHAR(20) NULL,
  vlr_valor DECIMAL(14,2) NULL,
  dt_emissao DATE NULL,
  dt_predatado DATE NULL,
  sn_compensado CHAR(1) NULL,
  dt_compensacao DATE NULL,
  cd_movimento CHAR(1) NULL,
  sn_estorno CHAR(1) NULL,
  id_contacx INT NULL,
  id_historicocx INT NULL,
  id_transferencia INT NULL,
  id_pdv INT NULL,
  id_chave1 VARCHAR(20) NULL, id_chave2 VARCHAR(20) NULL, id_chave3 VARCHAR(20) NULL, id_chave4 VARCHAR(20) NULL,
  id_chave5 VARCHAR(20) NULL,
  id_funcionario INT NULL,
  id_funcionariobancario INT NULL,
  id_movimentoorigem INT NULL,
  sn_transferido CHAR(1) NULL,
  id_pagar INT NULL,
  no_parcela INT NULL,
  id_pagarquitado INT NULL,
  tp_documento VARCHAR(3) NULL,
  dt_exclusao DATE NULL,
  hr_exclusao TIME NULL,
  id_usuarioexclusao INT NULL,
  nm_computadorexclusao VARCHAR(60) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Tables that refer to a client (checked before it is deleted) or to an account (the link check).
CREATE TABLE IF NOT EXISTS bancoconta (
  id_empresa INT NOT NULL,
  id_almoxarifado INT NOT NULL,
  id_clifor INT NOT NULL,
  id_banco INT NOT NULL,
  no_agencia VARCHAR(20) NOT NULL,
  no_agenciadigito VARCHAR(20) NULL,
  no_contacorrente VARCHAR(25) NOT NULL,
  nm_titular VARCHAR(40) NULL,
  id_contacx INT NULL,
  id_contabil VARCHAR(10) NULL,
  sn_principal CHAR(1) NULL,
  dt_abertura DATE NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_clifor, id_banco, no_agencia, no_contacorrente),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS coletaproduto (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_coleta INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_coleta), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS orcamento (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_orcamento INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_orcamento), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS receber (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_receber INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_receber), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pagar (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_pagar INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pagar), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pdv (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_pdv INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pdv), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pdvautorizado (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_pdvautorizado INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pdvautorizado), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pedidovenda (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_pedidovenda INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pedidovenda), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pedidocompra (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_pedidocompra INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pedidocompra), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pedidovendido (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_pedidovendido INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pedidovendido), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pedidocomprado (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_pedidocomprado INT NOT NULL, id_clifor INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_pedidocomprado), KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS notafiscalentrada (
  id_notafiscalentrada INT NOT NULL PRIMARY KEY, id_empresa INT NULL, id_almoxarifado INT NULL, id_clifor INT NULL,
  KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS centrocustorateiomovimento (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_rateiomovimento INT NOT NULL, id_contacx INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_rateiomovimento),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS contabilintegracaoquitacao (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_integracao INT NOT NULL, id_contacx INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_integracao),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS veiculocontratofinanceiro (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_contrato INT NOT NULL, id_contacx INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_contrato),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS veiculotabelaprecoconfiguracao (
  id_empresa INT NOT NULL, id_almoxarifado INT NOT NULL, id_configuracao INT NOT NULL, id_contacx INT NULL,
  PRIMARY KEY (id_empresa, id_almoxarifado, id_configuracao),
  KEY ind_contacx (id_empresa, id_almoxarifado, id_contacx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Brands and sub-groups of products, countries and banks (the small registries).
CREATE TABLE IF NOT EXISTS marca (
  id_marca INT NOT NULL PRIMARY KEY,
  ds_marca VARCHAR(50) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS produtogruposub (
  id_grupo INT NOT NULL,
  id_gruposub INT NOT NULL,
  ds_gruposub VARCHAR(50) NULL,
  PRIMARY KEY (id_grupo, id_gruposub)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS pais (
  id_pais INT NOT NULL PRIMARY KEY,
  ds_pais VARCHAR(50) NULL,
  ds_sigla VARCHAR(3) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS banco (
  id_banco INT NOT NULL PRIMARY KEY,
  nm_banco VARCHAR(50) NULL,
  no_banco VARCHAR(10) NULL,
  ds_alinhacheque VARCHAR(20) NULL,
  sn_ativo CHAR(1) NULL,
  ds_classe CHAR(1) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The cancellation protocol of a sale's NFC-e; reports leave cancelled sales out.
ALTER TABLE venda
  ADD COLUMN IF NOT EXISTS ds_protocolocanc VARCHAR(15) NULL;

-- Products: stock limits and margin; purchases and their items; rows that refer to a product keep
-- it from being deleted.
ALTER TABLE produto
  ADD COLUMN IF NOT EXISTS qt_minima DECIMAL(14,3) NULL,
  ADD COLUMN IF NOT EXISTS qt_maxima DECIMAL(14,3) NULL,
  ADD COLUMN IF NOT EXISTS per_margemlucro DECIMAL(7,2) NULL;

CREATE TABLE IF NOT EXISTS compra (
  id_compra INT NOT NULL PRIMARY KEY,
  dt_emissao DATE NULL,
  id_clifor INT NULL,
  sn_entrouestoque CHAR(1) NULL,
  KEY ind_clifor (id_clifor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS compraitem (
  id_compra INT NOT NULL,
  id_produto VARCHAR(15) NOT NULL,
  vlr_compra DECIMAL(14,4) NULL,
  PRIMARY KEY (id_compra, id_produto),
  KEY ind_produto (id_produto),
  CONSTRAINT fk_compraitem_produto FOREIGN KEY (id_produto) REFERENCES produto (id_produto)
    ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

ALTER TABLE vendaitem ADD CONSTRAINT fk_vendaitem_produto FOREIGN KEY IF NOT EXISTS (id_produto)
  REFERENCES produto (id_produto) ON DELETE RESTRICT ON UPDATE RESTRICT;
ALTER TABLE cli_forproduto ADD CONSTRAINT fk_cli_forproduto_produto FOREIGN KEY IF NOT EXISTS (id_produto)
  REFERENCES produto (id_produto) ON DELETE RESTRICT ON UPDATE RESTRICT;
ALTER TABLE produtoalmoxarifado ADD CONSTRAINT fk_produtoalmoxarifado_produto FOREIGN KEY IF NOT EXISTS (id_produto)
  REFERENCES produto (id_produto) ON DELETE RESTRICT ON UPDATE RESTRICT;
