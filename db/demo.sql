-- A small shop: company 1 / store 1, its users and data for trying the program.
SET NAMES utf8mb4;

INSERT INTO empresaalmoxarifado (id_empresa, id_almoxarifado, nm_empresa, nm_fantasia,
  sn_cadastrocompartilhado, sn_operacaocompartilhada)
VALUES (1, 1, 'LOJA DEMONSTRACAO LTDA', 'LOJA DEMO', 'N', 'N');

-- User 1 "DEMO", category "M", password "demo" (stored as its salted hash).
INSERT INTO usuario (id_usuario, nm_usuario, ds_senha, sn_ativo, ds_categoria) VALUES
  (1, 'DEMO', 'pbkdf2-sha256$120000$5a6f7276446d6f53616c743031323321$173e962d4113d18bd583cb01743077fafa05768bc76b2839f3d91fb78ba5517b', 'S', 'M');

-- Clients, groups and municipalities for the lookups.
INSERT INTO cli_for (id_clifor, id_empresa, id_almoxarifado, id_tipo, tp_pessoa, nm_cliente, cgc_cpf, ds_rua,
  ds_numero, ds_bairro, ds_cidade, ds_uf, no_cep, id_cidade) VALUES
  (1, 1, 1, 1, 'F', 'MARIA DA SILVA', '123.456.789-09', 'RUA DAS FLORES', '100', 'CENTRO', 'SAO PAULO', 'SP',
   '01001-000', 3550308),
  (2, 1, 1, 2, 'J', 'COMERCIO BOA VISTA LTDA', '11.222.333/0001-81', 'AVENIDA BRASIL', '2500', 'JARDIM',
   'CURITIBA', 'PR', '80010-000', 4106902),
  (3, 1, 1, 3, 'J', 'DISTRIBUIDORA NORTE LTDA', '33.000.167/0001-01', 'RUA DO PORTO', '5', 'CENTRO',
   'MANAUS', 'AM', '69005-000', 1302603);
UPDATE cli_for SET nm_contato = 'JOAO PEREIRA' WHERE id_clifor = 2;

INSERT INTO produtogrupo (id_grupo, ds_grupo) VALUES (1, 'MERCEARIA'), (2, 'BEBIDAS'), (3, 'HORTIFRUTI');

INSERT INTO ibge (id, suf, dmunicipio) VALUES
  (3550308, 'SP', 'SAO PAULO'), (3509502, 'SP', 'CAMPINAS'), (3548500, 'SP', 'SANTOS'),
  (3543402, 'SP', 'RIBEIRAO PRETO'), (4106902, 'PR', 'CURITIBA'), (4113700, 'PR', 'LONDRINA'),
  (4115200, 'PR', 'MARINGA'), (3304557, 'RJ', 'RIO DE JANEIRO'), (3303302, 'RJ', 'NITEROI'),
  (3106200, 'MG', 'BELO HORIZONTE'), (3170206, 'MG', 'UBERLANDIA'), (1302603, 'AM', 'MANAUS');

-- Client and supplier classifications, and the management report's composition.
INSERT INTO classe (id_empresa, id_almoxarifado, id_classe, ds_classe, cf_tipo) VALUES
  (1, 1, 1, 'VAREJO', 'C'), (1, 1, 2, 'DISTRIBUIDOR', 'F');
INSERT INTO classesub (id_empresa, id_almoxarifado, id_classesub, ds_classesub, cf_tipo) VALUES
  (1, 1, 1, 'CONSUMIDOR FINAL', 'C'), (1, 1, 2, 'REVENDA', 'C'), (1, 1, 3, 'ATACADISTA', 'F');
INSERT INTO relatoriogerencialcomposicao (id_empresa, id_almoxarifado, id_nivel, id_classesub) VALUES
  (1, 1, 1, 1), (1, 1, 1, 2), (1, 1, 2, 3);

-- Units, products and payment processes for the sale screen.
INSERT INTO unidademedida (id_unidade, ds_unidade) VALUES ('UN', 'UNIDADE'), ('KG', 'QUILOGRAMA'),
  ('LT', 'LITRO'), ('CX', 'CAIXA');

INSERT INTO produto (id_produto, ds_produto, vlr_valor, sn_manipulavalor, id_unidade, ds_ncm, no_cfop, per_icms,
  id_grupo) VALUES
  ('1', 'ARROZ TIPO 1 5KG', 24.9000, 'N', 'UN', '10063021', '5102', 18.00, 1),
  ('2', 'FEIJAO CARIOCA 1KG', 8.4900, 'N', 'UN', '07133399', '5102', 18.00, 1),
  ('3', 'BANANA PRATA', 6.9900, 'N', 'KG', '08039000', '5102', 0.00, 3),
  ('4', 'REFRIGERANTE COLA 2L', 9.5000, 'N', 'UN', '22021000', '5405', 18.00, 2),
  ('5', 'QUEIJO MUSSARELA', 49.9000, 'S', 'KG', '04061010', '5102', 12.00, 1),
  ('7891000100103', 'LEITE INTEGRAL 1L', 5.2900, 'N', 'LT', '04012010', '5102', 7.00, 2);

INSERT INTO processo (id_processo, ds_processo, sn_ativo, ds_formaemissao, id_vinculodados) VALUES
  (1, 'Dinheiro', 'S', '01', '01'),
  (2, 'Cartão de Crédito', 'S', '01', '03'),
  (3, 'Crediário', 'S', '02', NULL),
  (4, 'Cheque (inativo)', 'N', '01', '02');

INSERT INTO nfceconfigura (id_nfce, id_serie) VALUES (0, 1);

-- The store's address and registrations printed on the non-fiscal order.
UPDATE empresaalmoxarifado SET ds_almoxarifado = 'LOJA DEMO CENTRO', ds_endereco = 'RUA XV DE NOVEMBRO',
  no_numero = '120', ds_bairro = 'CENTRO', ds_cidade = 'SAO PAULO', ds_uf = 'SP', id_cidade = 3550308,
  no_cep = '01013001', no_fone = '1133224455', no_cnpj = '45723174000110', no_ie = '110042490114'
WHERE id_empresa = 1 AND id_almoxarifado = 1;

-- A chart of accounts of three levels (digits 1, 2 and 3: "1.02.003"), with its reduced codes;
-- new clients and suppliers get no account of their own unless sn_cliintegracaixa is 'S'.
UPDATE empresaalmoxarifado SET id_nivelcontabil = 3, no_charplano1 = 1, no_charplano2 = 2, no_charplano3 = 3,
  id_contacx = 13, sn_cliintegracaixa = 'N', id_nivelcli1 = 1, id_nivelcli2 = 2, id_nivelfor1 = 2,
  id_nivelfor2 = 1
WHERE id_empresa = 1 AND id_almoxarifado = 1;

INSERT INTO plano1 (id_empresa, id_almoxarifado, id_plano1, ds_plano1, id_contacx, sn_exiberelatorio, sn_estrutura,
  sn_oculta, ds_classe) VALUES
  (1, 1, 1, 'ATIVO', 1, 'S', 'S', 'S', NULL), (1, 1, 2, 'PASSIVO', 2, 'S', 'S', 'S', NULL),
  (1, 1, 3, 'RECEITAS', 3, 'S', 'S', 'S', 'RC'), (1, 1, 4, 'DESPESAS', 4, 'S', 'S', 'S', NULL);
INSERT INTO plano2 (id_empresa, id_almoxarifado, id_plano1, id_plano2, ds_plano2, id_contacx, sn_exiberelatorio,
  sn_estrutura, sn_oculta, ds_classe) VALUES
  (1, 1, 1, 1, 'CAIXA E BANCOS', 5, 'S', 'S', 'S', NULL), (1, 1, 1, 2, 'CLIENTES', 6, 'S', 'S', 'S', NULL),
  (1, 1, 2, 1, 'FORNECEDORES', 7, 'S', 'S', 'S', NULL), (1, 1, 3, 1, 'VENDAS', 8, 'S', 'S', 'S', 'RC'),
  (1, 1, 4, 1, 'DESPESAS FIXAS', 9, 'S', 'S', 'S', 'DF');
INSERT INTO plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, ds_plano3, id_contacx,
  sn_exiberelatorio, sn_estrutura, sn_oculta, ds_classe) VALUES
  (1, 1, 1, 1, 1, 'CAIXA GERAL', 10, 'S', 'S', 'N', NULL),
  (1, 1, 1, 1, 2, 'BANCO CONTA MOVIMENTO', 11, 'S', 'S', 'N', NULL),
  (1, 1, 3, 1, 1, 'VENDAS A VISTA', 12, 'S', 'S', 'N', 'RC'),
  (1, 1, 4, 1, 1, 'ALUGUEL', 13, 'S', 'N', 'N', 'DF');

-- Cost centres sharing the rent account.
INSERT INTO centrocusto (id_empresa, id_almoxarifado, id_centrocusto, ds_centrocusto) VALUES
  (1, 1, 1, 'LOJA'), (1, 1, 2, 'ADMINISTRACAO');
INSERT INTO centrocustorateio (id_empresa, id_almoxarifado, id_centrocusto, id_centrocustorateio, id_plano1,
  id_plano2, id_plano3, id_plano4, id_plano5, id_plano6, id_contacx, per_rateio) VALUES
  (1, 1, 1, 1, 4, 1, 1, 0, 0, 0, 13, 70.00), (1, 1, 2, 1, 4, 1, 1, 0, 0, 0, 13, 30.00);

-- Brands and sub-groups: every product has a brand and a sub-group of its group.
INSERT INTO marca (id_marca, ds_marca) VALUES (1, 'TIO JOAO'), (2, 'CAMIL'), (3, 'DA ROCA'), (4, 'COLA BRASIL'),
  (5, 'TIROLEZ'), (6, 'ITALAC');
INSERT INTO produtogruposub (id_grupo, id_gruposub, ds_gruposub) VALUES
  (1, 1, 'GRAOS'), (1, 2, 'FRIOS E LATICINIOS'), (2, 1, 'REFRIGERANTES'), (2, 2, 'LEITES'), (3, 1, 'FRUTAS');
UPDATE produto SET id_marca = 1, id_gruposub = 1 WHERE id_produto = '1';
UPDATE produto SET id_marca = 2, id_gruposub = 1 WHERE id_produto = '2';
UPDATE produto SET id_marca = 3, id_gruposub = 1 WHERE id_produto = '3';
UPDATE produto SET id_marca = 4, id_gruposub = 1 WHERE id_produto = '4';
UPDATE produto SET id_marca = 5, id_gruposub = 2 WHERE id_produto = '5';
UPDATE produto SET id_marca = 6, id_gruposub = 2 WHERE id_produto = '7891000100103';

-- Banks (one inactive) and two bank accounts of the client COMERCIO BOA VISTA LTDA, on the client
-- window's bank-account page.
UPDATE empresaalmoxarifado SET sn_exibe_clifor_Bancario = 'S' WHERE id_empresa = 1 AND id_almoxarifado = 1;
INSERT INTO banco (id_banco, nm_banco, no_banco, ds_alinhacheque, sn_ativo, ds_classe) VALUES
  (1, 'BANCO DO BRASIL', '001', NULL, 'S', 'I'), (2, 'BRADESCO', '237', 'BRADESCO', 'S', 'I'),
  (3, 'CAIXA ECONOMICA FEDERAL', '104', 'CEF', 'S', 'I'), (4, 'BANCO NACIONAL', '015', NULL, 'N', 'I');
INSERT INTO bancoconta (id_empresa, id_almoxarifado, id_clifor, id_banco, no_agencia, no_agenciadigito,
  no_contacorrente, nm_titular, id_contacx, id_contabil, sn_principal, dt_abertura) VALUES
  (1, 1, 2, 1, '1234', '5', '56789-0', 'COMERCIO BOA VISTA LTDA', NULL, NULL, 'S', '2019-03-15'),
  (1, 1, 2, 2, '0456', '1', '112233-4', 'COMERCIO BOA VISTA LTDA', NULL, '1.1.02', 'N', '2021-08-02');

-- Stock limits and margins, and purchases from the supplier: the product window shows the last one
-- that entered stock.
UPDATE produto SET qt_minima = 10, qt_maxima = 200, per_margemlucro = 30 WHERE id_produto IN ('1', '2');
INSERT INTO compra (id_compra, dt_emissao, id_clifor, sn_entrouestoque) VALUES
  (1, '2026-11-03', 3, 'S'), (2, '2026-12-01', 3, 'S'), (3, '2026-12-10', 3, 'N');
INSERT INTO compraitem (id_compra, id_produto, vlr_compra) VALUES
  (1, '1', 17.5000), (1, '2', 5.9000), (2, '1', 18.2000), (3, '1', 19.0000);
